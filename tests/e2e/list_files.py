"""List files for the end-to-end tests, in the format the program writes."""

E = "\r\n"


def list_file(names, periods=1, price=lambda stock, period: 10.0 + stock + period / 100.0):
    """A list of the given names (in that order) with `periods` dated
    periods of prices; the unused slots are "----"."""
    slots = list(names) + ["----"] * (30 - len(names))
    out = "++" + E + " %d  %d " % (len(names), periods) + E
    c = 0
    for name in slots:
        c += 1
        if c == 4:
            out += E
            c = 0
        out += name + ","
    out += E
    c = 0
    for p in range(1, periods + 1):
        c += 1
        if c == 6:
            out += E
            c = 0
        week = p - 1
        out += " %d ," % (870000 + (week // 4 % 12 + 1) * 100 + week % 28 + 1)
    out += E
    c = 0
    for s in range(1, 31):
        for p in range(1, periods + 1):
            c += 1
            if c == 10:
                out += E
                c = 0
            out += "%6.2f," % (price(s, p) if s <= len(names) else 0.0)
    out += E
    out += (" 0 ," * 10 + E) * 3 + (" 0 ," * 15 + E) * 2
    out += " 0 ," * periods + " 0 , 0 , 0 , 0 , 0 " + E
    return out.encode("ascii")


def big_list_file():
    """Thirty stocks in reverse order with 52 periods (about 12 KB)."""
    names = ["STOCK %02d" % n for n in range(30, 0, -1)]
    return list_file(names, periods=52)
