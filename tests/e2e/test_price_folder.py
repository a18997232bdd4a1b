"""The downloaded price import on a real terminal, started with a data
folder elsewhere (-C data): a folder typed at the drive prompt starts in
the directory the program was started in, as `tarvex import --prices`
does, and a file that is a web page is refused with its reason below
DATA ERROR."""

import os
import shlex

from tmux_harness import TmuxSession, run_tests, E2EFailure
from test_price_entry import CRLF, list_file, read_list, enter

NAMES = ["ChipsTec-CHPS(O)", "IBM(N)"]
DATES = [261211, 261218]
PRICES = [[1.0, 2.0], [3.0, 4.0]]


def import_from(t, answer, stock):
    t.wait_for("ENTER CHOICE (<ESCAPE> TO EXIT):", row=24)
    t.type("2")
    t.wait_for("ENTER DESIRED NUMBER:", row=16)
    enter(t, "2")
    t.wait_for("Enter drive that contains .DAT files---C is default", row=1)
    enter(t, answer)
    t.wait_for("SELECT STOCK TO BE UPDATED:", row=15)
    enter(t, stock)


def folder_answer_from_the_start_directory(binary):
    with TmuxSession(binary, env={"TARVEX_TODAY": "2026-12-20"}) as t:
        os.makedirs(t.path("data"))
        os.makedirs(t.path("prices"))
        before = list_file(NAMES, DATES, PRICES)
        t.write_file("data/DATA1.LIS", before)
        # A wide file of both stocks under CHPS's name, a web page under IBM's.
        t.write_file("prices/CHPS.CSV", "Date,CHPS,IBM\n2026-12-11,9.5,149\n2026-12-18,10,150\n")
        t.write_file("prices/IBM.CSV", "\n<!DOCTYPE html>\n<html><body>Sign in</body></html>\n")
        t.start("%s -C data" % shlex.quote(binary))
        t.wait_for("WHICH STOCK LIST DO YOU WANT (1,2,OR 3)")
        t.type("1")
        import_from(t, "prices", "1")
        t.wait_for("SELECT STOCK TO BE UPDATED:", row=15)
        enter(t, "2")
        t.wait_for("IBM.CSV: file not read: not a CSV file: the file is a web page", row=19)
        t.wait_for("SELECT STOCK TO BE UPDATED:", row=15)
        enter(t)
        data = t.wait_file("data/DATA1.LIS", lambda d: d != before.encode("latin-1"))
        stocks, periods, names, dates, prices = read_list(data)
        if (dates, prices[0][:2], prices[1][:2]) != (DATES, [9.5, 10.0], [3.0, 4.0]):
            raise E2EFailure("saved: %r %r %r" % (dates, prices[0][:2], prices[1][:2]))


if __name__ == "__main__":
    run_tests(folder_answer_from_the_start_directory)
