"""A terminal below 80x25 shows what size is needed; once resized the
program's screen comes back where the program is."""

from tmux_harness import TmuxSession, run_tests, E2EFailure


def small_terminal_shows_the_size_needed(binary):
    with TmuxSession(binary, width=80, height=24) as t:
        t.start()
        t.wait_for("TARVEX needs a terminal of 80x25; this one is 80x24", row=1)
        # The program runs on meanwhile: after the title pause it waits at the
        # list selection, which shows once the terminal is big enough.
        t.resize(80, 25)
        t.wait_for("WHICH STOCK LIST DO YOU WANT (1,2,OR 3)")
        t.wait_gone("TARVEX needs a terminal")
        # Smaller again (in width), then larger than needed.
        t.resize(60, 25)
        t.wait_for("TARVEX needs a terminal of 80x25; this one is 60x25", row=1)
        t.resize(100, 30)
        t.wait_for("WHICH STOCK LIST DO YOU WANT (1,2,OR 3)")
        row = next(r for r in t.screen() if "WHICH STOCK LIST" in r)
        if row.index("WHICH STOCK LIST") != 20:
            raise E2EFailure("screen not at the top left: %r" % row)
        t.type("1")
        t.wait_for("TARVEX MAIN MENU")


if __name__ == "__main__":
    run_tests(small_terminal_shows_the_size_needed)
