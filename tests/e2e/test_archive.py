"""The archive on a real terminal: a week typed at the price entry is saved
to DATA1.LIS and archived in tarvex.db, which `tarvex history` and a plain
SQLite query read back; a tarvex.db that is no database is left as it is,
row 24 says so, and the list is saved all the same."""

import sqlite3
import subprocess

from tmux_harness import TmuxSession, run_tests, E2EFailure
from test_price_entry import CRLF, DATES, NAMES, PRICES, enter, list_file, new_week_with_figures


def type_week_and_save(t):
    new_week_with_figures(t, "3/1/87", ["11.25", None, "13"])
    t.wait_for("Press F1 for Form Feed, ENTER to go to Menu", row=23)
    enter(t)


def week_typed_is_archived(binary):
    with TmuxSession(binary) as t:
        t.write_file("DATA1.LIS", list_file(NAMES, DATES, PRICES))
        type_week_and_save(t)
        t.wait_for("ENTER CHOICE (<ESCAPE> TO EXIT):", row=24)
        t.send("Escape")
        t.wait_dead()

        history = subprocess.run([binary, "-C", t.dir, "history", "--stock", "ALPHA-ABC"],
                                 capture_output=True, timeout=30)
        if history.returncode != 0:
            raise E2EFailure("history failed: %r" % history.stderr)
        # The ticker column is the import's ticker of the name; the rest:
        rows = [line.split(",") for line in history.stdout.decode().split(CRLF)]
        if rows[0] != ["list", "name", "ticker", "date", "price", "source"] or rows[-1] != [""]:
            raise E2EFailure("history: %r" % history.stdout)
        got = [[r[0], r[1], r[3], r[4], r[5]] for r in rows[1:-1]]
        expected = []
        for d, p in zip(DATES, PRICES[0]):
            text = "%06d" % d
            expected.append(["1", "ALPHA-ABC", "19%s-%s-%s" % (text[:2], text[2:4], text[4:]),
                             "%.2f" % p, "list"])
        expected.append(["1", "ALPHA-ABC", "1987-03-01", "11.25", "typed"])
        if got != expected:
            raise E2EFailure("history: %r" % history.stdout)

        # The query the guide shows, as the sqlite3 shell would run it.
        with sqlite3.connect(t.path("tarvex.db")) as db:
            rows = db.execute("SELECT date, price, source FROM weekly_price"
                              " WHERE name = 'CHARLIE(N)' ORDER BY date DESC LIMIT 2").fetchall()
        if rows != [("1987-03-01", 13.0, "typed"), ("1987-02-21", 7.5, "list")]:
            raise E2EFailure("query: %r" % rows)


def damaged_archive_is_told_and_left(binary):
    with TmuxSession(binary) as t:
        t.write_file("DATA1.LIS", list_file(NAMES, DATES, PRICES))
        damage = "this is no database " * 100
        t.write_file("tarvex.db", damage)
        type_week_and_save(t)
        t.wait_for("ARCHIVE NOT UPDATED: NOT AN SQLITE DATABASE", row=24)
        t.wait_for("ENTER CHOICE (<ESCAPE> TO EXIT):", row=24)
        data = t.read_file("DATA1.LIS")
        if b"870301" not in data.replace(b" ", b""):
            raise E2EFailure("the week was not saved")
        if t.read_file("tarvex.db") != damage.encode():
            raise E2EFailure("tarvex.db was changed")
        t.send("Escape")
        t.wait_dead()


if __name__ == "__main__":
    run_tests(week_typed_is_archived, damaged_archive_is_told_and_left)
