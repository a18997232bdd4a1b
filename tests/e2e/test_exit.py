"""ESC at the main menu ends the program and gives the terminal back as the
shell had it."""

from tmux_harness import TmuxSession, run_tests, E2EFailure, stty_settings

BEFORE = "stty -a > before.txt;"
AFTER = "stty -a > after.txt"


def check_terminal_restored(t):
    before = stty_settings(t.read_file("before.txt").decode())
    after = stty_settings(t.read_file("after.txt").decode())
    if before != after:
        diff = {k: (before.get(k), after.get(k)) for k in set(before) | set(after)
                if before.get(k) != after.get(k)}
        raise E2EFailure("terminal modes differ after the run: %r" % diff)
    for flag in ("echo", "icanon", "isig", "icrnl", "opost"):
        if after.get(flag) is not True:
            raise E2EFailure("%s is off after the run" % flag)


def escape_at_main_menu_exits(binary):
    with TmuxSession(binary) as t:
        t.start_wrapped(BEFORE, AFTER)
        t.wait_for("WHICH STOCK LIST DO YOU WANT (1,2,OR 3)")
        t.type("1")
        t.wait_for("ENTER CHOICE (<ESCAPE> TO EXIT):", row=24)
        t.send("Escape")
        if t.exit_status() != 0:
            raise E2EFailure("exit status %d" % t.exit_status())
        check_terminal_restored(t)
        screen = "\n".join(t.screen())
        if "TARVEX MAIN MENU" in screen:
            raise E2EFailure("the program's screen is still shown:\n" + t.dump())


def line_input_works_after_exit(binary):
    # The shell after the program reads a line with echo: the terminal is
    # back in its line mode.
    with TmuxSession(binary) as t:
        t.start_wrapped(BEFORE, "echo READY; read x; echo GOT=$x; " + AFTER)
        t.wait_for("WHICH STOCK LIST DO YOU WANT (1,2,OR 3)")
        t.type("1")
        t.wait_for("ENTER CHOICE (<ESCAPE> TO EXIT):", row=24)
        t.send("Escape")
        t.wait_for("READY")
        t.type("abc")
        t.wait_for("abc")  # echoed by the terminal
        t.send("Enter")
        t.wait_for("GOT=abc")
        if t.exit_status() != 0:
            raise E2EFailure("exit status %d" % t.exit_status())
        check_terminal_restored(t)


if __name__ == "__main__":
    run_tests(escape_at_main_menu_exits, line_input_works_after_exit)
