"""The week's changed advice from the real binary, run as cron runs it: no
terminal, TARVEX_NOTIFY in the environment. The notify command gets the
changed lines on its standard input, and the data folder is free while it
runs (a TARVEX command it starts is not told the folder is in use)."""

import datetime
import os
import shlex
import subprocess
import tempfile

from tmux_harness import run_tests, E2EFailure
from test_price_entry import list_file

NAMES = ["ChipsTec-CHPS(O)", "IBM(N)"]
FRIDAYS = [datetime.date(2026, 1, 2) + datetime.timedelta(weeks=i) for i in range(9)]
DATES = [d.year % 100 * 10000 + d.month * 100 + d.day for d in FRIDAYS]
PRICES = [[20.0] * 9, [20.0] * 9]

CHANGED = ("Advice changed in list 1 from the period of 2026-02-27 to that of 2026-03-06:\n"
           "  ChipsTec-CHPS(O)   HOLD/WAIT   -> CONS A SELL B$  9.50\n")


def notified(binary):
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "DATA1.LIS"), "wb") as f:
            f.write(list_file(NAMES, DATES, PRICES).encode("latin-1"))
        for ticker, close in (("CHPS", 10), ("IBM", 20)):
            with open(os.path.join(folder, ticker + ".CSV"), "w") as f:
                f.write("Date,Close\n2026-03-06,%d\n" % close)
        q = shlex.quote
        notify = "cat > %s; %s -C %s undo --list 2 2> %s; exit 0" % (
            q(os.path.join(folder, "mail.txt")), q(binary), q(folder),
            q(os.path.join(folder, "undo.txt")))
        env = dict(os.environ, TARVEX_NOTIFY=notify)
        env.pop("TARVEX_PRINTER_TIMEOUT", None)
        done = subprocess.run([binary, "-C", folder, "import"], stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=60, env=env)
        out = done.stdout.decode()
        if done.returncode != 0 or done.stderr:
            raise E2EFailure("status %d: %s %s" % (done.returncode, out, done.stderr.decode()))
        if not out.endswith("saved to DATA1.LIS\n\n" + CHANGED):
            raise E2EFailure("the output ends otherwise:\n%s" % out)
        with open(os.path.join(folder, "mail.txt")) as f:
            mail = f.read()
        if mail != CHANGED:
            raise E2EFailure("the notify command got %r" % mail)
        with open(os.path.join(folder, "undo.txt")) as f:
            undo = f.read()
        if "in use" in undo or "nothing to undo" not in undo:
            raise E2EFailure("the command started by the notify command said %r" % undo)


if __name__ == "__main__":
    run_tests(notified)
