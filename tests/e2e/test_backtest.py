"""tarvex backtest and tarvex scan on a folder of 320 price files: on a
terminal a progress line is shown on standard error while the files are
read and cleared at the end; without a terminal nothing but the report is
written."""

import datetime
import os
import random
import subprocess
import tempfile

from tmux_harness import TmuxSession, run_tests, E2EFailure

FILES = 320


def price_folder(folder):
    os.mkdir(folder)
    start = datetime.date(2019, 1, 7)
    for n in range(FILES):
        rng = random.Random(n)
        price = 20.0 + n % 30
        rows = ["Date,Close"]
        for day in range(600):
            d = start + datetime.timedelta(days=day)
            if d.weekday() < 5:
                price *= 1 + rng.uniform(-0.02, 0.021)
                rows.append("%s,%.2f" % (d.isoformat(), price))
        with open(os.path.join(folder, "S%03d.csv" % n), "w") as f:
            f.write("\n".join(rows) + "\n")


def progress_on_a_terminal(binary):
    with TmuxSession(binary) as t:
        price_folder(t.path("big"))
        # The pane's output is logged from before the command starts.
        t.start_wrapped("sleep 1;", "", redirect="backtest --prices big > report.txt")
        t.tmux("pipe-pane", "-o", "-t", t.target(), "cat > %s" % t.path("pane.log"))
        if t.exit_status(timeout=120) != 0:
            raise E2EFailure("status %d:\n%s" % (t.exit_status(), t.dump()))
        log = t.wait_file("pane.log", lambda d: b"of 320" in d)
        if b"reading the price files: 300 of 320" not in log:
            raise E2EFailure("no progress line: %r" % log[-300:])
        screen = "\n".join(t.screen())
        if "reading the price files" in screen:
            raise E2EFailure("the progress line was left on the screen:\n" + t.dump())
        report = t.read_file("report.txt").decode()
        if "ALL " not in report or "reading" in report:
            raise E2EFailure("report: %s" % report[:400])


def nothing_but_the_report_without_a_terminal(binary):
    with tempfile.TemporaryDirectory() as folder:
        price_folder(os.path.join(folder, "big"))
        for args in (["backtest", "--prices", "big"], ["scan", "--prices", "big"]):
            done = subprocess.run([binary] + args, cwd=folder, stdin=subprocess.DEVNULL,
                                  capture_output=True, timeout=120)
            if done.returncode != 0 or done.stderr:
                raise E2EFailure("%s: status %d, %r" % (args[0], done.returncode, done.stderr))
            if b"S000" not in done.stdout:
                raise E2EFailure("%s: %r" % (args[0], done.stdout[:300]))


if __name__ == "__main__":
    run_tests(progress_on_a_terminal, nothing_but_the_report_without_a_terminal)
