"""A week of 2026 on a real terminal: a full list of 52 weeks, from 12/26/25
to 12/18/26, gets the week of 12/25/26 typed with a four-digit year; the
oldest week goes, the new one is last, the chart and the graph show the
dates of 2026, and the saved DATA1.LIS holds them."""

import datetime

from tmux_harness import TmuxSession, run_tests, E2EFailure
from test_price_entry import CRLF, list_file, read_list, enter, new_week_with_figures, NAMES

def stored(day):
    """The stored date YYMMDD of a day."""
    return day.year % 100 * 10000 + day.month * 100 + day.day


FRIDAYS = [datetime.date(2025, 12, 26) + datetime.timedelta(weeks=i) for i in range(52)]
DATES = [stored(d) for d in FRIDAYS]
PRICES = [[10 + p for p in range(52)], [50.0 + p / 2 for p in range(52)], [7.5] * 52]


def week_of_christmas_2026(binary):
    if DATES[-1] != 261218:
        raise E2EFailure("fixture: last week %r" % DATES[-1])
    with TmuxSession(binary) as t:
        t.write_file("DATA1.LIS", "OLD" + CRLF + list_file(NAMES, DATES, PRICES))
        new_week_with_figures(t, "12/25/2026", ["99.5", "60", "8.25"])
        t.wait_for("STOCK MARKET BULL/BEAR INDICATOR ----- DATE: 12/25/26", row=1)
        enter(t)

        data = t.wait_file("DATA1.LIS", lambda d: b"OLD" not in d)
        stocks, periods, names, dates, prices = read_list(data)
        t.wait_for("ENTER CHOICE (<ESCAPE> TO EXIT):", row=24)
        if (stocks, periods, names[:3]) != (3, 52, NAMES):
            raise E2EFailure("list: %r %r %r" % (stocks, periods, names[:3]))
        if dates != DATES[1:] + [261225]:
            raise E2EFailure("period dates: %r" % dates)
        if [prices[s][51] for s in range(3)] != [99.5, 60.0, 8.25]:
            raise E2EFailure("new week's prices: %r" % [prices[s][51] for s in range(3)])
        if [prices[s][:51] for s in range(3)] != [p[1:] for p in PRICES]:
            raise E2EFailure("earlier prices did not move down by one week")
        if b" 261218 , 261225 ," not in data:
            raise E2EFailure("dates not written as their numbers")

        # The graph of the first stock: its first and last prices are the
        # first week of 2026 and the new one.
        t.type("3")
        t.wait_for("ENTER # TO BE GRAPHED (<RETURN> TO EXIT):")
        enter(t, "1")
        t.wait_for("STOCK: ALPHA-ABC", row=1)
        t.wait_for("FIRST PRICE: 01/02/26   LAST PRICE: 12/25/26", row=1)
        t.send("Escape")
        t.wait_for("ENTER CHOICE (<ESCAPE> TO EXIT):", row=24)


if __name__ == "__main__":
    run_tests(week_of_christmas_2026)
