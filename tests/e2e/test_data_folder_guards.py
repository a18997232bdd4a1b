"""The guards of the data folder on the real binary: while the screen
program runs, a second one is refused in one line naming the holder's
process (exit 1, nothing drawn) and `tarvex import` is refused with exit 2
and the same line, nothing written; `import --wait` waits and goes through
once the program has ended. A list file changed by another program is
overwritten only after Y at the question on row 24; `tarvex undo` takes
the save back. A list that does not load is kept under backups/ before the
sort saves over it."""

import os
import subprocess
import time

from tmux_harness import TmuxSession, run_tests, E2EFailure
from test_price_entry import list_file, read_list

NAMES = ["Alpha-AAA(N)", "Beta-BBB(N)", "Gamma-GGG(N)"]
DATES = [261106, 261113, 261120, 261127]
PRICES = [[10, 11, 12, 13], [20, 21, 22, 23], [30, 31, 32, 33]]
CLOSES = "Ticker,Date,Close\nAAA,2026-12-04,14\nBBB,2026-12-04,24\nGGG,2026-12-04,34\n"


def command(binary, folder, *args):
    return subprocess.run([binary] + list(args), cwd=folder, stdin=subprocess.DEVNULL,
                          capture_output=True, timeout=60)


def holder_line(t):
    return "tarvex: the data folder %s is in use by TARVEX process %d (the screen program)\n" % (
        t.dir, t.program_pid())


def one_program_per_folder(binary):
    with TmuxSession(binary) as t:
        t.write_file("DATA1.LIS", list_file(NAMES, DATES, PRICES))
        t.write_file("closes.csv", CLOSES)
        original = t.read_file("DATA1.LIS")
        t.start()
        t.wait_for("WHICH STOCK LIST DO YOU WANT (1,2,OR 3)")

        second = command(binary, t.dir)
        if second.returncode != 1 or second.stdout:
            raise E2EFailure("second program: status %d, output %r" % (second.returncode, second.stdout))
        if second.stderr.decode() != holder_line(t):
            raise E2EFailure("second program said %r, not %r" % (second.stderr, holder_line(t)))

        refused = command(binary, t.dir, "import", "--file", "closes.csv")
        if refused.returncode != 2 or refused.stderr.decode() != holder_line(t) or refused.stdout:
            raise E2EFailure("import: status %d, %r %r" % (refused.returncode, refused.stdout,
                                                          refused.stderr))
        if t.read_file("DATA1.LIS") != original or os.path.exists(t.path("backups")):
            raise E2EFailure("the refused import wrote something")

        waiting = subprocess.Popen([binary, "import", "--file", "closes.csv", "--wait", "60"],
                                   cwd=t.dir, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE)
        try:
            time.sleep(1.0)
            if waiting.poll() is not None:
                raise E2EFailure("import --wait did not wait: %r" % (waiting.communicate(),))
            t.type("1")
            t.wait_for("ENTER CHOICE (<ESCAPE> TO EXIT):", row=24)
            t.send("Escape")
            out, err = waiting.communicate(timeout=60)
        finally:
            if waiting.poll() is None:
                waiting.kill()
        if waiting.returncode != 0:
            raise E2EFailure("import --wait: status %d, %r %r" % (waiting.returncode, out, err))
        stocks, periods, names, dates, prices = read_list(t.read_file("DATA1.LIS"))
        if periods != 5 or dates[-1] != 261204 or prices[0][-1] != 14:
            raise E2EFailure("after the wait: %r periods, dates %r" % (periods, dates))


def changed_file_question_and_undo(binary):
    with TmuxSession(binary) as t:
        t.write_file("DATA1.LIS", list_file(NAMES, DATES, PRICES))
        t.start()
        t.wait_for("WHICH STOCK LIST DO YOU WANT (1,2,OR 3)")
        t.type("1")
        t.wait_for("ENTER CHOICE (<ESCAPE> TO EXIT):", row=24)
        # Another program writes the list meanwhile (a fourth stock).
        theirs = list_file(NAMES + ["Delta-DDD(N)"], DATES, PRICES + [[40, 41, 42, 43]]).encode("latin-1")
        time.sleep(0.05)
        t.write_file("DATA1.LIS", theirs)

        t.type("9")
        t.wait_for("ENTER EPS FOR")
        # EPS for the three stocks (42, then kept), timeliness kept.
        t.type("42")
        t.send("Enter", "Enter", "Enter", "Enter", "Enter", "Enter")
        t.wait_for("LIST 1 WAS CHANGED BY ANOTHER PROGRAM - OVERWRITE (Y/N)?", row=24)
        t.type("N")
        t.wait_for("LIST NOT SAVED: DATA1.LIS WAS CHANGED BY ANOTHER PROGRAM", row=24)
        t.wait_for("ENTER CHOICE (<ESCAPE> TO EXIT):", row=24)
        if t.read_file("DATA1.LIS") != theirs:
            raise E2EFailure("N overwrote the other program's file")

        # ESC asks about the unsaved changes; Y saves after a Y to the question.
        t.send("Escape")
        t.wait_for("LIST 1 HAS UNSAVED CHANGES - SAVE (Y/N)?", row=24)
        t.type("Y")
        t.wait_for("LIST 1 WAS CHANGED BY ANOTHER PROGRAM - OVERWRITE (Y/N)?", row=24)
        t.type("Y")
        t.wait_dead()
        mine = t.read_file("DATA1.LIS")
        stocks = read_list(mine)[0]
        if stocks != 3:
            raise E2EFailure("Y saved %d stocks" % stocks)

        undo = command(binary, t.dir, "undo")
        if undo.returncode != 0 or b"DATA1.LIS put back as before its last save: 4 stocks" not in undo.stdout:
            raise E2EFailure("undo: status %d, %r %r" % (undo.returncode, undo.stdout, undo.stderr))
        if t.read_file("DATA1.LIS") != theirs:
            raise E2EFailure("undo did not put the other program's file back")
        redo = command(binary, t.dir, "undo")
        if redo.returncode != 0 or t.read_file("DATA1.LIS") != mine:
            raise E2EFailure("the second undo did not redo: %r" % redo.stderr)
        listed = command(binary, t.dir, "backups").stdout.decode()
        if "backups/DATA1-last.LIS" not in listed or "undo     4 stocks, 4 periods, the last 2026-11-27" not in listed:
            raise E2EFailure("backups listed %r" % listed)


def damaged_list_kept(binary):
    with TmuxSession(binary) as t:
        damaged = list_file(NAMES, DATES, PRICES).replace(" 21.00,", "1E+39,", 1)
        if "1E+39" not in damaged:
            raise E2EFailure("no price to damage")
        t.write_file("DATA1.LIS", damaged)
        t.start()
        t.wait_for("WHICH STOCK LIST DO YOU WANT (1,2,OR 3)")
        t.type("1")
        t.wait_for("NO STOCKS IN LIST")
        t.wait_for("ENTER CHOICE (<ESCAPE> TO EXIT):", row=24)
        t.type("6")
        t.wait_for("ENTER DESIRED NUMBER:")
        t.type("1")
        t.send("Enter")
        t.wait_for("THE DAMAGED LIST IS KEPT AS backups/DATA1-damaged-", row=24)
        kept = [n for n in os.listdir(t.path("backups")) if n.startswith("DATA1-damaged-")]
        if len(kept) != 1 or t.read_file("backups/" + kept[0]) != damaged.encode("latin-1"):
            raise E2EFailure("kept %r" % kept)
        t.wait_for("ENTER CHOICE (<ESCAPE> TO EXIT):", row=24)
        t.send("Escape")
        t.wait_dead()


if __name__ == "__main__":
    run_tests(one_program_per_folder, changed_file_question_and_undo, damaged_list_kept)
