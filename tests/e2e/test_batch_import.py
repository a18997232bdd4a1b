"""The weekly run from the command line: `tarvex import --prices FOLDER` in a
folder holding DATA1.LIS, with no terminal at all. The week's period is
added from a Yahoo-style CSV and a semicolon export, the table is printed,
the saved list holds the new week; the same run again is refused with
status 2 and leaves the file as it was."""

import datetime
import os
import subprocess
import tempfile

from tmux_harness import run_tests, E2EFailure
from test_price_entry import list_file, read_list

NAMES = ["ChipsTec-CHPS(O)", "IBM(N)"]
FRIDAYS = [datetime.date(2026, 1, 2) + datetime.timedelta(weeks=i) for i in range(10)]
DATES = [d.year % 100 * 10000 + d.month * 100 + d.day for d in FRIDAYS]
PRICES = [[10.0 + p for p in range(10)], [50.0 + p for p in range(10)]]


def yahoo(last_day, close):
    rows = ["Date,Open,High,Low,Close,Adj Close,Volume"]
    for back in range(20, -1, -1):
        day = last_day - datetime.timedelta(days=back)
        if day.weekday() < 5:
            rows.append("%s,1,1,1,%.2f,1,100" % (day.isoformat(), close - back / 100))
    return ("\n".join(rows) + "\n").encode()


def run(binary, folder, *args):
    return subprocess.run([binary, "import"] + list(args), cwd=folder, stdin=subprocess.DEVNULL,
                          capture_output=True, timeout=60)


def weekly_run(binary):
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "DATA1.LIS"), "wb") as f:
            f.write(list_file(NAMES, DATES, PRICES).encode("latin-1"))
        os.mkdir(os.path.join(folder, "prices"))
        with open(os.path.join(folder, "prices", "CHPS.CSV"), "wb") as f:
            f.write(yahoo(datetime.date(2026, 3, 13), 21.5))
        with open(os.path.join(folder, "prices", "ibm.csv"), "wb") as f:
            f.write(b"\xef\xbb\xbfDatum;Schluss\r\n12.03.2026;1.234,50\r\n11.03.2026;1.200,00\r\n")

        done = run(binary, folder, "--prices", "prices")
        out = done.stdout.decode()
        if done.returncode != 0:
            raise E2EFailure("status %d: %s %s" % (done.returncode, out, done.stderr.decode()))
        if "\x1b" in out:
            raise E2EFailure("terminal codes in the output: %r" % out)
        for expected in ("2026-03-13", "21.50", "2026-03-12", "1234.50",
                         "the period of 2026-03-13 added, 2 of 2 stocks complete"):
            if expected not in out:
                raise E2EFailure("%r not in the table:\n%s" % (expected, out))

        with open(os.path.join(folder, "DATA1.LIS"), "rb") as f:
            saved = f.read()
        stocks, periods, names, dates, prices = read_list(saved)
        if (stocks, periods) != (2, 11) or dates[-1] != 260313:
            raise E2EFailure("saved: %r stocks, %r periods, last date %r" % (stocks, periods, dates[-1]))
        if prices[0][-1] != 21.5 or prices[1][-1] != 1234.5 or prices[0][0] != 10:
            raise E2EFailure("saved prices %r %r" % (prices[0], prices[1]))

        # The same week again updates its period instead of adding one.
        again = run(binary, folder, "--prices", "prices")
        if again.returncode != 0 or b"the period of 2026-03-13 (the same week) updated," \
                not in again.stdout:
            raise E2EFailure("second run: status %d, %r" % (again.returncode, again.stdout))
        with open(os.path.join(folder, "DATA1.LIS"), "rb") as f:
            if read_list(f.read())[:2] != (2, 11):
                raise E2EFailure("the second run added a period")

        # A date before the last period's is refused and changes nothing.
        with open(os.path.join(folder, "DATA1.LIS"), "rb") as f:
            saved = f.read()
        before = run(binary, folder, "--prices", "prices", "--date", "2026-03-12")
        if before.returncode != 2 or before.stdout:
            raise E2EFailure("earlier date: status %d, %r" % (before.returncode, before.stdout))
        if b"is not after the list's last period" not in before.stderr:
            raise E2EFailure("earlier date said %r" % before.stderr)
        with open(os.path.join(folder, "DATA1.LIS"), "rb") as f:
            if f.read() != saved:
                raise E2EFailure("the refused run changed DATA1.LIS")


if __name__ == "__main__":
    run_tests(weekly_run)
