"""Terminals the screens cannot be drawn on are refused with one line and
exit status 1 before anything is drawn; NO_COLOR or --no-color draws in the terminal's
default colours, with reverse video for dark on light and bold for the
bright colours."""

import re

from tmux_harness import TmuxSession, run_tests, E2EFailure

SGR = re.compile(r"\x1b\[([0-9;]*)m")
COLOUR_PARAMS = set(range(30, 38)) | set(range(40, 48)) | set(range(90, 98)) | \
    set(range(100, 108)) | {38, 48}


def refused(binary, before, message):
    with TmuxSession(binary) as t:
        t.start_wrapped(before, redirect="2> err.txt")
        if t.exit_status() != 1:
            raise E2EFailure("%s: exit status %d" % (before, t.exit_status()))
        err = t.read_file("err.txt").decode()
        if err.count("\n") != 1 or message not in err:
            raise E2EFailure("%s: error output %r" % (before, err))
        drawn = [r for r in t.screen() if r.strip() and not r.startswith("Pane is dead")]
        if drawn:
            raise E2EFailure("%s: something was drawn:\n%s" % (before, t.dump()))


def terminals_without_cursor_addressing_are_refused(binary):
    refused(binary, "TERM=dumb", 'the terminal type "dumb" cannot move the cursor')
    refused(binary, "TERM=no-such-terminal", 'the terminal type "no-such-terminal" is unknown')
    refused(binary, "env -u TERM", "the TERM variable is not set")


def colour_params(text):
    found = set()
    for match in SGR.finditer(text):
        params = [int(p) for p in match.group(1).split(";") if p]
        found |= set(params) & COLOUR_PARAMS
    return found


def no_color_keeps_reverse_and_bold(binary):
    # NO_COLOR counts whatever its value, the empty one too; --no-color
    # does the same.
    for command in ("env NO_COLOR=1 %s", "env NO_COLOR= %s", "%s --no-color"):
        with TmuxSession(binary) as t:
            t.start(command % t.binary)
            t.wait_for("TARVEX")
            t.wait_for("╚")
            title = t.screen_with_attributes()
            # The title window (black on white) is reverse video.
            frame = next(line for line in title.split("\n") if "╔" in line)
            if "\x1b[7m╔" not in frame:
                raise E2EFailure("title frame not in reverse: %r" % frame)
            t.wait_for("WHICH STOCK LIST DO YOU WANT (1,2,OR 3)")
            t.type("1")
            t.wait_for("ENTER CHOICE (<ESCAPE> TO EXIT):", row=24)
            menu = t.screen_with_attributes()
            # The yellow prompt is bold.
            if "\x1b[1mENTER CHOICE" not in menu:
                raise E2EFailure("prompt not bold: %r" % menu.split("\n")[23])
            for screen in (title, menu):
                if colour_params(screen):
                    raise E2EFailure("colours sent: %r" % colour_params(screen))
        # The same screens in colour do send colours (the check can fail).
        if command.startswith("env NO_COLOR=1"):
            with TmuxSession(binary) as t:
                t.start()
                t.wait_for("WHICH STOCK LIST DO YOU WANT (1,2,OR 3)")
                t.type("1")
                t.wait_for("ENTER CHOICE (<ESCAPE> TO EXIT):", row=24)
                if not colour_params(t.screen_with_attributes()):
                    raise E2EFailure("no colours without NO_COLOR")


if __name__ == "__main__":
    run_tests(terminals_without_cursor_addressing_are_refused, no_color_keeps_reverse_and_bold)
