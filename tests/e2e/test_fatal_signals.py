"""Signals beyond SIGINT, SIGTERM and SIGHUP that end a program (SIGQUIT,
SIGABRT, SIGALRM, SIGUSR1, SIGUSR2) give the terminal back first and still
end it by the signal; a file size limit (SIGXFSZ) does not kill a save: the
save fails and says so."""

import glob
import signal

from tmux_harness import TmuxSession, run_tests, E2EFailure
from test_exit import AFTER, check_terminal_restored
from list_files import big_list_file

# No core files in the test folder; the signal still ends the program.
BEFORE = "ulimit -c 0; stty -a > before.txt;"


def ending_signals_restore_the_terminal(binary):
    for sig in (signal.SIGQUIT, signal.SIGABRT, signal.SIGALRM, signal.SIGUSR1, signal.SIGUSR2):
        for at_menu in (True, False):
            with TmuxSession(binary) as t:
                t.start_wrapped(BEFORE, AFTER)
                if at_menu:
                    t.wait_for("WHICH STOCK LIST DO YOU WANT (1,2,OR 3)")
                    t.type("1")
                    t.wait_for("ENTER CHOICE (<ESCAPE> TO EXIT):", row=24)
                else:
                    t.wait_for("\u2557")  # during the title pause
                t.kill(sig)
                rc = t.exit_status()
                if rc != 128 + sig:
                    raise E2EFailure("%s: exit status %d, not %d" % (sig.name, rc, 128 + sig))
                try:
                    check_terminal_restored(t)
                except E2EFailure as e:
                    raise E2EFailure("%s: %s" % (sig.name, e))


def file_size_limit_fails_the_save_and_says_so(binary):
    # The list file is larger than the limit (the limit holds for writing
    # only), so sorting it and saving it goes past the limit.
    original = big_list_file()
    with TmuxSession(binary) as t:
        t.write_file("DATA1.LIS", original)
        t.start_wrapped("ulimit -f 8; " + BEFORE, AFTER)
        t.wait_for("WHICH STOCK LIST DO YOU WANT (1,2,OR 3)")
        t.type("1")
        t.wait_for("ENTER CHOICE (<ESCAPE> TO EXIT):", row=24)
        t.type("6")
        t.wait_for("ENTER DESIRED NUMBER:")
        t.type("1")
        t.send("Enter")
        t.wait_for("LIST NOT SAVED: FILE TOO LARGE", row=24)
        t.wait_for("ENTER CHOICE (<ESCAPE> TO EXIT):", row=24)
        # The sorted list is still unsaved: the exit asks.
        t.send("Escape")
        t.wait_for("LIST 1 HAS UNSAVED CHANGES - SAVE (Y/N)?", row=24)
        t.type("n")
        rc = t.exit_status()
        if rc != 0:
            raise E2EFailure("exit status %d" % rc)
        check_terminal_restored(t)
        if t.read_file("DATA1.LIS") != original:
            raise E2EFailure("DATA1.LIS changed")
        leftovers = glob.glob(t.path("*.tmp"))
        if leftovers:
            raise E2EFailure("left behind: %r" % leftovers)


if __name__ == "__main__":
    run_tests(ending_signals_restore_the_terminal, file_size_limit_fails_the_save_and_says_so)
