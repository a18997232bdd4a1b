"""SIGTERM, SIGINT, SIGHUP and a typed Ctrl-C end the program with the
terminal given back; the shell sees the program ended by the signal."""

import os
import signal

from tmux_harness import TmuxSession, run_tests, E2EFailure
from test_exit import BEFORE, AFTER, check_terminal_restored


def end_by(binary, how, expected_rc, at_menu):
    with TmuxSession(binary) as t:
        t.start_wrapped(BEFORE, AFTER)
        if at_menu:
            t.wait_for("WHICH STOCK LIST DO YOU WANT (1,2,OR 3)")
            t.type("1")
            t.wait_for("ENTER CHOICE (<ESCAPE> TO EXIT):", row=24)
        else:
            t.wait_for("╗")  # during the title pause
        how(t)
        if t.exit_status() != expected_rc:
            raise E2EFailure("exit status %d, not %d" % (t.exit_status(), expected_rc))
        check_terminal_restored(t)


def sigterm_restores_the_terminal(binary):
    end_by(binary, lambda t: t.kill(signal.SIGTERM), 128 + signal.SIGTERM, at_menu=True)
    end_by(binary, lambda t: t.kill(signal.SIGTERM), 128 + signal.SIGTERM, at_menu=False)


def sigint_and_sighup_restore_the_terminal(binary):
    end_by(binary, lambda t: t.kill(signal.SIGINT), 128 + signal.SIGINT, at_menu=True)
    end_by(binary, lambda t: t.kill(signal.SIGHUP), 128 + signal.SIGHUP, at_menu=True)


def twice_sigterm_restores_the_terminal(binary):
    # The second signal may come before the program acts on the first: the
    # handler then restores the terminal itself. It may also come after the
    # first has ended the program, which is gone by then.
    def twice(t):
        pid = t.program_pid()
        os.kill(pid, signal.SIGTERM)
        try:
            os.kill(pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
    end_by(binary, twice, 128 + signal.SIGTERM, at_menu=True)


def typed_ctrl_c_ends_like_sigint(binary):
    end_by(binary, lambda t: t.send("C-c"), 128 + signal.SIGINT, at_menu=True)


if __name__ == "__main__":
    run_tests(sigterm_restores_the_terminal, sigint_and_sighup_restore_the_terminal,
          twice_sigterm_restores_the_terminal, typed_ctrl_c_ends_like_sigint)
