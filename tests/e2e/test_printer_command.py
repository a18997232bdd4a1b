"""The printer never hangs the program. While the command of TARVEX_PRINTER
runs, Ctrl-C, SIGTERM and SIGHUP end the program at once (and the command
with everything it started), keys typed meanwhile act once it is done, and
TARVEX_PRINTER_TIMEOUT ends a command that takes too long. A spool that is
a pipe is a printer that is not ready, at once and every time."""

import os
import signal
import time

from tmux_harness import TmuxSession, run_tests, E2EFailure, children
from test_exit import BEFORE, AFTER, check_terminal_restored

# How long "at once" may take on a loaded machine; the command sleeps 1000 s.
AT_ONCE = 8.0


def running_in_group(group):
    """The processes of a process group that have not ended."""
    found = []
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % name) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if fields[0] not in ("Z", "X") and int(fields[2]) == group:
            found.append(int(name))
    return found


def start_at_menu(t):
    t.start_wrapped(BEFORE, AFTER)
    t.wait_for("WHICH STOCK LIST DO YOU WANT (1,2,OR 3)")
    t.type("1")
    t.wait_for("ENTER CHOICE (<ESCAPE> TO EXIT):", row=24)


def start_printer_command(t):
    """F2 prints the forms; returns the process group of the print command
    once it runs (its leader is the program's child)."""
    t.send("F2")
    pid = t.program_pid()
    found = []

    def started():
        found[:] = children(pid)
        return bool(found)
    t.wait_until(started, "the print command to start")
    return found[0]


def end_during_the_command(binary, how, sig):
    with TmuxSession(binary, env={"TARVEX_PRINTER": "sleep 1000"}) as t:
        start_at_menu(t)
        group = start_printer_command(t)
        start = time.monotonic()
        how(t)
        rc = t.exit_status(timeout=AT_ONCE)
        took = time.monotonic() - start
        if rc != 128 + sig:
            raise E2EFailure("exit status %d, not %d" % (rc, 128 + sig))
        if took > AT_ONCE:
            raise E2EFailure("the program took %.1f s to end" % took)
        left = running_in_group(group)
        if left:
            raise E2EFailure("the print command still runs: %r" % left)
        check_terminal_restored(t)


def ctrl_c_ends_the_program_and_the_command(binary):
    end_during_the_command(binary, lambda t: t.send("C-c"), signal.SIGINT)


def sigterm_and_sighup_end_the_program_and_the_command(binary):
    end_during_the_command(binary, lambda t: t.kill(signal.SIGTERM), signal.SIGTERM)
    end_during_the_command(binary, lambda t: t.kill(signal.SIGHUP), signal.SIGHUP)
    end_during_the_command(binary, lambda t: t.kill(signal.SIGINT), signal.SIGINT)


def the_time_limit_ends_the_command_and_keys_wait(binary):
    env = {"TARVEX_PRINTER": "sleep 1000", "TARVEX_PRINTER_TIMEOUT": "1"}
    with TmuxSession(binary, env=env) as t:
        start_at_menu(t)
        group = start_printer_command(t)
        t.type("8")  # typed while the command runs: acts once it is done
        t.wait_for("PRINTER FAILED: TIMED OUT", row=25, timeout=10)
        left = running_in_group(group)
        if left:
            raise E2EFailure("the print command still runs: %r" % left)
        t.wait_for("WHICH STOCK LIST DO YOU WANT (1,2,OR 3)")
        t.type("1")
        t.wait_for("ENTER CHOICE (<ESCAPE> TO EXIT):", row=24)
        t.send("Escape")
        if t.exit_status() != 0:
            raise E2EFailure("exit status %d" % t.exit_status())
        check_terminal_restored(t)


def a_time_limit_that_is_no_number_is_refused(binary):
    with TmuxSession(binary, env={"TARVEX_PRINTER_TIMEOUT": "soon"}) as t:
        t.start_wrapped(BEFORE, AFTER, redirect="2> err.txt")
        if t.exit_status() != 2:
            raise E2EFailure("exit status %d, not 2" % t.exit_status())
        err = t.read_file("err.txt").decode()
        if "TARVEX_PRINTER_TIMEOUT" not in err or '"soon"' not in err:
            raise E2EFailure("standard error: %r" % err)


def a_spool_that_is_a_pipe_is_a_printer_not_ready(binary):
    with TmuxSession(binary) as t:
        os.mkfifo(t.path("LPT1.PRN"))
        start_at_menu(t)
        for _ in range(2):
            t.send("F1")
            t.wait_for("PRINTER NOT READY: NOT A REGULAR FILE", row=25, timeout=10)
            t.wait_gone("PRINTER NOT READY")
        t.send("Escape")
        if t.exit_status() != 0:
            raise E2EFailure("exit status %d" % t.exit_status())
        check_terminal_restored(t)


if __name__ == "__main__":
    run_tests(ctrl_c_ends_the_program_and_the_command,
              sigterm_and_sighup_end_the_program_and_the_command,
              the_time_limit_ends_the_command_and_keys_wait,
              a_time_limit_that_is_no_number_is_refused,
              a_spool_that_is_a_pipe_is_a_printer_not_ready)
