"""Ctrl-Z in a shell with job control: the program stops with the terminal
given back as the shell had it; `fg` brings its screen back as it was and
the run goes on where it was, with the keys typed before the stop."""

import shlex

from tmux_harness import TmuxSession, run_tests, E2EFailure, stty_settings, process_name

PROMPT = "SHELL> "


def in_shell(t, command):
    """Starts an interactive shell with job control and runs `command` in it."""
    t.start("env PS1=%s bash --norc --noprofile -i" % shlex.quote(PROMPT))
    t.wait_for(PROMPT)
    t.type(command)
    t.send("Enter")


def process_state(pid):
    with open("/proc/%d/stat" % pid) as f:
        return f.read().rsplit(")", 1)[1].split()[0]


def stopped_with_the_terminal_given_back(t, pid):
    t.wait_for("Stopped")
    t.wait_for(PROMPT)
    t.wait_until(lambda: process_state(pid) == "T", "the program to stop")
    t.type("stty -a > during.txt")
    t.send("Enter")
    during = stty_settings(t.wait_file("during.txt", lambda d: d.endswith(b"\n")).decode())
    before = stty_settings(t.read_file("before.txt").decode())
    if during != before:
        diff = {k: (before.get(k), during.get(k)) for k in set(before) | set(during)
                if before.get(k) != during.get(k)}
        raise E2EFailure("terminal modes while stopped differ: %r" % diff)


def ctrl_z_and_fg_at_the_main_menu(binary):
    with TmuxSession(binary) as t:
        in_shell(t, "stty -a > before.txt; %s" % shlex.quote(binary))
        t.wait_for("WHICH STOCK LIST DO YOU WANT (1,2,OR 3)")
        t.type("1")
        t.wait_for("ENTER CHOICE (<ESCAPE> TO EXIT):", row=24)
        pid = t.program_pid()
        screen = t.screen()
        t.send("C-z")
        stopped_with_the_terminal_given_back(t, pid)
        t.type("fg")
        t.send("Enter")
        t.wait_until(lambda: t.screen() == screen, "the screen as it was")
        # The menu goes on where it was.
        t.type("7")
        t.wait_for("ENTER DESIRED SELECTION:")
        if process_name(pid) is None:
            raise E2EFailure("the program is gone")


def keys_typed_before_the_stop_are_kept(binary):
    with TmuxSession(binary) as t:
        in_shell(t, "stty -a > before.txt; %s" % shlex.quote(binary))
        t.wait_for("╗")  # the title pause
        pid = t.program_pid()
        t.send("1", "C-z")
        stopped_with_the_terminal_given_back(t, pid)
        t.type("fg")
        t.send("Enter")
        # The 1 typed during the title chooses list 1 after the stop.
        t.wait_for("ENTER CHOICE (<ESCAPE> TO EXIT):", row=24)
        t.send("Escape")
        t.wait_for(PROMPT)


def sigtstp_from_outside_stops_it_the_same_way(binary):
    import signal
    with TmuxSession(binary) as t:
        in_shell(t, "stty -a > before.txt; %s" % shlex.quote(binary))
        t.wait_for("WHICH STOCK LIST DO YOU WANT (1,2,OR 3)")
        screen = t.screen()
        pid = t.program_pid()
        t.kill(signal.SIGTSTP)
        stopped_with_the_terminal_given_back(t, pid)
        t.type("fg")
        t.send("Enter")
        t.wait_until(lambda: t.screen() == screen, "the screen as it was")
        t.type("1")
        t.wait_for("TARVEX MAIN MENU")


def ctrl_z_without_job_control_goes_on(binary):
    # Started as the terminal's only program there is no shell to return
    # to: the program must not stop for good.
    with TmuxSession(binary) as t:
        t.start()
        t.wait_for("WHICH STOCK LIST DO YOU WANT (1,2,OR 3)")
        t.send("C-z")
        t.type("1")
        t.wait_for("ENTER CHOICE (<ESCAPE> TO EXIT):", row=24)
        if t.pane_dead():
            raise E2EFailure("the program ended")


if __name__ == "__main__":
    run_tests(ctrl_z_and_fg_at_the_main_menu, keys_typed_before_the_stop_are_kept,
              sigtstp_from_outside_stops_it_the_same_way, ctrl_z_without_job_control_goes_on)
