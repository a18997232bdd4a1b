"""A prepared list on a real terminal: list 1 loads from DATA1.LIS, the
overview and the menu stand where they belong, F2 prints the input form of
all lists to LPT1.PRN, and ESC leaves."""

from tmux_harness import TmuxSession, run_tests, E2EFailure


def list_file(names, prices):
    """A list file with the given names and one period of prices."""
    e = "\r\n"
    slots = list(names) + ["----"] * (30 - len(names))
    out = "++" + e + " %d  1 " % len(names) + e
    c = 0
    for i, name in enumerate(slots):
        c += 1
        if c == 4:
            out += e
            c = 0
        out += name + ","
    out += e + " 880620 ," + e
    c = 0
    cells = list(prices) + [0.0] * (30 - len(prices))
    for p in cells:
        c += 1
        if c == 10:
            out += e
            c = 0
        out += "%6.2f," % p
    out += e
    out += (" 0 ," * 10 + e) * 3 + (" 0 ," * 15 + e) * 2
    out += " 0 , 0 , 0 , 0 , 0 , 0 " + e
    return out.encode("ascii")


def loads_shows_prints_and_exits(binary):
    with TmuxSession(binary) as t:
        t.write_file("DATA1.LIS", list_file(["ALPHA", "BETA", "GAMMA"], [12.5, 3.25, 100]))
        t.write_file("DATA2.LIS", list_file(["DELTA"], [1]))
        t.write_file("DATA3.LIS", list_file(["OMEGA"], [2]))
        t.start()
        t.wait_for("WHICH STOCK LIST DO YOU WANT (1,2,OR 3)")
        t.type("1")
        t.wait_for("ENTER CHOICE (<ESCAPE> TO EXIT):", row=24)
        first = t.row(1)
        if not first.startswith("     1 ALPHA") or first[29:33] != " 11 ":
            raise E2EFailure("overview row 1 is %r" % first)
        if t.row(3)[:12] != "     3 GAMMA":
            raise E2EFailure("overview row 3 is %r" % t.row(3))
        if t.row(12)[21:41] != "\u2554[TARVEX MAIN MENU]\u2550":
            raise E2EFailure("menu frame row 12 is %r" % t.row(12))
        t.wait_for("0 - UPDATE MARKET INDICATORS", row=13)

        t.send("F2")
        data = t.wait_file("LPT1.PRN", lambda d: d.count(b"\x0c") == 2)
        for name in (b"ALPHA", b"DELTA", b"OMEGA", b"TAX EXEMPT BOND AVERAGE RATE:"):
            if name not in data:
                raise E2EFailure("%r missing from the printout" % name)
        # The menu is back with list 3 current.
        t.wait_for("OMEGA", row=1)
        t.wait_for("ENTER CHOICE (<ESCAPE> TO EXIT):")
        t.send("Escape")
        t.wait_dead()
        if t.read_file("DATA1.LIS") != list_file(["ALPHA", "BETA", "GAMMA"], [12.5, 3.25, 100]):
            raise E2EFailure("DATA1.LIS changed without a save")


if __name__ == "__main__":
    run_tests(loads_shows_prints_and_exits)
