"""A fatal error ends the program with a short message on stderr, a
non-zero exit status and the terminal given back. The error here: the
working directory was removed before the program started."""

from tmux_harness import TmuxSession, run_tests, E2EFailure
from test_exit import BEFORE, AFTER, check_terminal_restored


def fatal_error_restores_the_terminal(binary):
    with TmuxSession(binary) as t:
        t.start_wrapped(BEFORE + " mkdir gone; cd gone; rmdir ../gone;", AFTER,
                        redirect="2> %s" % t.path("err.txt"))
        if t.exit_status() == 0:
            raise E2EFailure("exit status 0 after a fatal error")
        message = t.read_file("err.txt").decode()
        if not message.startswith("tarvex: ") or message.count("\n") != 1:
            raise E2EFailure("message on stderr: %r" % message)
        check_terminal_restored(t)


def unknown_terminal_type_is_refused(binary):
    with TmuxSession(binary) as t:
        t.start_wrapped(BEFORE + " TERM=no-such-terminal", AFTER,
                        redirect="2> %s" % t.path("err.txt"))
        if t.exit_status() == 0:
            raise E2EFailure("exit status 0 on an unknown terminal type")
        message = t.read_file("err.txt").decode()
        if "no-such-terminal" not in message:
            raise E2EFailure("message on stderr: %r" % message)
        check_terminal_restored(t)


if __name__ == "__main__":
    run_tests(fatal_error_restores_the_terminal, unknown_terminal_type_is_refused)
