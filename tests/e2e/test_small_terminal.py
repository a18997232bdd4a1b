"""A terminal below 80x24 shows what size is needed and that Ctrl-C ends
the program; keys typed meanwhile wait until the screen fits again and are
then acted on in order. Once resized the program's screen comes back where
the program is."""

import signal
import time

from tmux_harness import TmuxSession, run_tests, E2EFailure

NOTICE = "TARVEX needs a terminal of at least 80x24; this one is %s."


def notice_shows(t, size):
    """Waits for the size notice, its words wrapped to the terminal's width."""
    t.wait_until(lambda: " ".join(" ".join(t.screen()).split()).startswith(
        NOTICE % size + " Ctrl-C ends the program."), "the notice for %s" % size)


def small_terminal_shows_the_size_needed(binary):
    with TmuxSession(binary, width=80, height=23) as t:
        t.start()
        t.wait_for(NOTICE % "80x23", row=1)
        t.wait_for("Ctrl-C ends the program.", row=2)
        # The program runs on meanwhile: after the title pause it waits at the
        # list selection, which shows once the terminal is big enough.
        t.resize(80, 25)
        t.wait_for("WHICH STOCK LIST DO YOU WANT (1,2,OR 3)")
        t.wait_gone("TARVEX needs a terminal")
        # Smaller again (in width), then larger than needed.
        t.resize(60, 25)
        notice_shows(t, "60x25")
        t.wait_for("Ctrl-C ends the program.", row=3)
        t.resize(100, 30)
        t.wait_for("WHICH STOCK LIST DO YOU WANT (1,2,OR 3)")
        row = next(r for r in t.screen() if "WHICH STOCK LIST" in r)
        if row.index("WHICH STOCK LIST") != 20:
            raise E2EFailure("screen not at the top left: %r" % row)
        t.type("1")
        t.wait_for("TARVEX MAIN MENU")


def keys_typed_while_too_small_wait(binary):
    with TmuxSession(binary) as t:
        t.start()
        t.wait_for("WHICH STOCK LIST DO YOU WANT (1,2,OR 3)")
        t.resize(70, 25)
        notice_shows(t, "70x25")
        # List 1, then menu choice 7: neither acts while unseen.
        t.type("1")
        t.type("7")
        time.sleep(1.0)
        if not t.row(1).startswith("TARVEX needs a terminal"):
            raise E2EFailure("the notice went away:\n" + t.dump())
        if t.exists("LPT1.PRN"):
            raise E2EFailure("a key acted unseen")
        t.resize(80, 25)
        # Both act in order once the screen fits: the list loads, the menu
        # takes 7 (the price history's first screen).
        t.wait_for("ENTER DESIRED SELECTION:")
        t.wait_for("1) ENTER NUMBER FOR ONE STOCK")


def ctrl_c_ends_while_too_small(binary):
    with TmuxSession(binary, width=30, height=20) as t:
        t.start_wrapped()
        notice_shows(t, "30x20")
        t.send("C-c")
        if t.exit_status() != 128 + signal.SIGINT:
            raise E2EFailure("exit status %d" % t.exit_status())


if __name__ == "__main__":
    run_tests(small_terminal_shows_the_size_needed, keys_typed_while_too_small_wait,
              ctrl_c_ends_while_too_small)
