"""The price update on a real terminal: the weekly entry of a new period
with the week's market figures, and a split on the edit screen of a period,
each ending in a saved DATA1.LIS."""

import re

from tmux_harness import TmuxSession, run_tests, E2EFailure

CRLF = "\r\n"


def number(x):
    """A number as the list file writes it: a blank or minus, digits, a blank."""
    text = ("%d" % x) if x == int(x) else ("%g" % x)
    return (" " if x >= 0 else "") + text + " "


def list_file(names, dates, prices):
    """The bytes of a list file: names, period dates and prices[s][p]."""
    out = ["++" + CRLF, number(len(names)) + number(len(dates)) + CRLF]

    def items(values, per_line_break, text):
        line, c = "", 0
        for v in values:
            c += 1
            if c == per_line_break:
                out.append(line + CRLF)
                line, c = "", 0
            line += text(v)
        out.append(line + CRLF)

    slots = list(names) + ["----"] * (30 - len(names))
    items(slots, 4, lambda n: n + ",")
    items(dates, 6, lambda d: number(d) + ",")
    all_prices = []
    for s in range(30):
        for p in range(len(dates)):
            all_prices.append(prices[s][p] if s < len(prices) else 0)
    items(all_prices, 10, lambda x: "%6.2f," % x)
    for _ in range(3):
        out.append(" 0 ," * 10 + CRLF)
    for _ in range(2):
        out.append(" 0 ," * 15 + CRLF)
    history = [0] * len(dates)
    line, c = "", 0
    for h in history:
        c += 1
        if c == 15:
            out.append(line + CRLF)
            line, c = "", 0
        line += number(h) + ","
    out.append(line + ",".join(number(v) for v in [0, 0, 0, 0, 0]) + CRLF)
    return "".join(out)


def read_list(data):
    """Stock count, period count, names, dates and prices of a saved list file."""
    text = data.decode("latin-1")
    text = text[text.index("++") + 2:]
    header, rest = text.split(CRLF, 2)[1], text.split(CRLF, 2)[2]
    stocks, periods = (int(float(v)) for v in header.split())
    items = [i.strip() for i in re.split(r",|\r\n", rest)]
    items = [i for i in items if i != ""]
    names = items[:30]
    dates = [float(v) for v in items[30:30 + periods]]
    flat = [float(v) for v in items[30 + periods:30 + periods + 30 * periods]]
    prices = [flat[s * periods:(s + 1) * periods] for s in range(30)]
    return stocks, periods, names, dates, prices


NAMES = ["ALPHA-ABC", "BRAVO-BCD", "CHARLIE(N)"]
DATES = [870101, 870106, 870111, 870116, 870121, 870201, 870206, 870211, 870216, 870221]
PRICES = [[10 + p for p in range(10)], [30.0, 45.75] + [50.0] * 8, [7.5] * 10]


def enter(t, text=""):
    if text:
        t.type(text)
    t.send("Enter")


def saved_list(t, predicate):
    data = t.wait_file("DATA1.LIS", lambda d: b"OLD" not in d and predicate(read_list(d)))
    return read_list(data)


def new_week_with_figures(t, date_text, prices):
    """Starts the program on list 1 and types a new week at the price entry:
    its date, the prices in `prices` (None skips a stock), then the week's
    market figures that the first entry of a run asks for."""
    t.start()
    t.wait_for("WHICH STOCK LIST DO YOU WANT (1,2,OR 3)")
    t.type("1")
    t.wait_for("ENTER CHOICE (<ESCAPE> TO EXIT):", row=24)
    t.type("2")
    t.wait_for("ENTER DESIRED NUMBER:", row=16)
    enter(t, "1")
    t.wait_for("ENTER DATE OF PRICES:", row=1)
    enter(t, date_text)
    t.wait_for("CONFIRM: NEW PRICE DATA (Y/N)?", row=6)
    enter(t)
    t.wait_for("ENTERING NEW PRICES FOR " + date_text, row=1)
    for row, (name, price) in enumerate(zip(NAMES, prices), start=5):
        t.wait_for(name + ":", row=row)
        enter(t, price or "")
    t.wait_for("UPDATE STOCK MARKET INDICATORS", row=2)
    t.wait_for("INVESTOR'S DAILY 6000 (FRI. CLOSE):", row=12)
    for figure in ["5000", "1.0", "18", "8", "5.5", "6", "7"]:
        enter(t, figure)


def weekly_entry_with_market_figures(binary):
    with TmuxSession(binary) as t:
        # A line before the marker is dropped by any save, which shows it.
        t.write_file("DATA1.LIS", "OLD" + CRLF + list_file(NAMES, DATES, PRICES))
        # BRAVO is skipped: it keeps the slot's price.
        new_week_with_figures(t, "3/1/87", ["11.25", None, "13"])
        t.wait_for("STOCK MARKET BULL/BEAR INDICATOR ----- DATE: 03/01/87", row=1)
        t.wait_for("INDICATORS ARE NEUTRAL----USE SELECTIVE INVESTMENT", row=22)
        t.wait_for("Press F1 for Form Feed, ENTER to go to Menu", row=23)
        enter(t)
        stocks, periods, names, dates, prices = saved_list(t, lambda l: l[1] == 11)
        t.wait_for("ENTER CHOICE (<ESCAPE> TO EXIT):", row=24)
        if (stocks, names[:3]) != (3, NAMES):
            raise E2EFailure("stocks changed: %r %r" % (stocks, names[:3]))
        if dates != DATES + [870301]:
            raise E2EFailure("period dates: %r" % dates)
        if [prices[s][10] for s in range(3)] != [11.25, 0.0, 13.0]:
            raise E2EFailure("new period's prices: %r" % [prices[s][10] for s in range(3)])
        if [prices[s][:10] for s in range(3)] != PRICES:
            raise E2EFailure("earlier prices changed: %r" % prices[:3])

        # Loaded again from the file, the new period holds the typed prices.
        t.type("8")
        t.wait_for("WHICH STOCK LIST DO YOU WANT (1,2,OR 3)", row=18)
        t.type("1")
        t.wait_for("ENTER CHOICE (<ESCAPE> TO EXIT):", row=24)
        t.type("2")
        t.wait_for("ENTER DESIRED NUMBER:", row=16)
        enter(t, "1")
        t.wait_for("DATE:", row=10)
        enter(t, "3/1/87")
        t.wait_for("EDIT STOCK PRICES FOR: 3/1/87", row=1)
        if t.row(3)[18:24] != " 11.25" or t.row(4)[18:24].strip() or t.row(5)[18:24] != " 13.00":
            raise E2EFailure("reloaded period:\n" + t.dump())
        enter(t)
        t.wait_for("ENTER CHOICE (<ESCAPE> TO EXIT):", row=24)


def iso_date_and_an_index_of_today(binary):
    """The date typed year first and an index of five digits: the same
    period as 3/1/87, the index saved as typed; ten million is refused and
    erased before the index is asked again."""
    with TmuxSession(binary) as t:
        t.write_file("DATA1.LIS", "OLD" + CRLF + list_file(NAMES, DATES, PRICES))
        t.start()
        t.wait_for("WHICH STOCK LIST DO YOU WANT (1,2,OR 3)")
        t.type("1")
        t.wait_for("ENTER CHOICE (<ESCAPE> TO EXIT):", row=24)
        t.type("2")
        t.wait_for("ENTER DESIRED NUMBER:", row=16)
        enter(t, "1")
        t.wait_for("ENTER DATE OF PRICES:", row=1)
        enter(t, "1987-03-01")
        t.wait_for("CONFIRM: NEW PRICE DATA (Y/N)?", row=6)
        enter(t)
        t.wait_for("ENTERING NEW PRICES FOR 1987-03-01", row=1)
        for row, (name, price) in enumerate(zip(NAMES, ["11.25", "", "13"]), start=5):
            t.wait_for(name + ":", row=row)
            enter(t, price)
        t.wait_for("INVESTOR'S DAILY 6000 (FRI. CLOSE):", row=12)
        t.type("10000000")
        t.wait_for("10000000", row=12)
        t.send("Enter")
        t.wait_until(lambda: "10000000" not in t.dump(), "the refused index erased")
        if t.row(12)[56:64].strip():
            raise E2EFailure("the index field after a refusal:\n" + t.dump())
        for figure in ["48,123", "1.0", "18", "8", "5.5", "6", "7"]:
            enter(t, figure)
        t.wait_for("STOCK MARKET BULL/BEAR INDICATOR ----- DATE: 03/01/87", row=1)
        enter(t)
        _, periods, _, dates, _ = saved_list(t, lambda l: l[1] == 11)
        if dates != DATES + [870301]:
            raise E2EFailure("period dates: %r" % dates)
        if b" 48123 ," not in t.read_file("DATA1.LIS"):
            raise E2EFailure("index not saved as typed")
        t.wait_for("ENTER CHOICE (<ESCAPE> TO EXIT):", row=24)


def split_on_the_edit_screen(binary):
    with TmuxSession(binary) as t:
        t.write_file("DATA1.LIS", "OLD" + CRLF + list_file(NAMES, DATES, PRICES))
        t.start()
        t.wait_for("WHICH STOCK LIST DO YOU WANT (1,2,OR 3)")
        t.type("1")
        t.wait_for("ENTER CHOICE (<ESCAPE> TO EXIT):", row=24)
        t.type("2")
        t.wait_for("ENTER DESIRED NUMBER:", row=16)
        enter(t, "1")
        t.wait_for("DATE:", row=10)
        enter(t, "1/6/87")
        t.wait_for("EDIT STOCK PRICES FOR: 1/6/87", row=1)
        if t.row(4)[18:24] != " 45.75":
            raise E2EFailure("table row of stock 2:\n" + t.dump())
        enter(t, "2")
        t.wait_for("EDIT FOR SPLIT (Y/N)?", row=17)
        t.type("y")
        t.wait_for("ENTER SPLIT FACTOR USING A COMMA", row=19)
        enter(t, "3,2")
        t.wait_for("CONFIRM SPLIT:  3  FOR  2  (Y/N):", row=21)
        t.type("y")
        t.wait_for(" 30.50", row=4)
        enter(t)
        _, periods, _, dates, prices = saved_list(t, lambda l: True)
        if periods != 10 or dates != DATES:
            raise E2EFailure("periods changed: %r" % dates)
        if prices[1] != [20.0, 30.5] + [50.0] * 8:
            raise E2EFailure("split prices: %r" % prices[1])
        t.wait_for("ENTER CHOICE (<ESCAPE> TO EXIT):", row=24)


if __name__ == "__main__":
    run_tests(weekly_entry_with_market_figures, iso_date_and_an_index_of_today,
              split_on_the_edit_screen)
