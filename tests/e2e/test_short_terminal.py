"""A terminal of 80x24 that keeps its size (tmux does not take the resize
request): the program runs in a 24-row view of its 25-row screen. Rows
1..24 show; a prompt written on row 25 shows with rows 2..25 until it is
answered; a notice on row 25 shows in the last row for a moment."""

import time

from tmux_harness import TmuxSession, run_tests, E2EFailure
from list_files import list_file


def at_main_menu(t):
    t.start()
    t.wait_for("WHICH STOCK LIST DO YOU WANT (1,2,OR 3)")
    t.type("1")
    t.wait_for("ENTER CHOICE (<ESCAPE> TO EXIT):", row=24)


def main_menu_and_the_form_feed_notice(binary):
    with TmuxSession(binary, width=80, height=24) as t:
        at_main_menu(t)
        t.wait_for("TARVEX MAIN MENU", row=12)
        if "needs a terminal" in "\n".join(t.screen()):
            raise E2EFailure("size notice shown:\n" + t.dump())
        t.send("F1")
        t.wait_for("FORM FEED SENT", row=24)
        # About a second later the view is rows 1..24 again: F1's line end
        # scrolled them, so the menu frame is a row higher and row 24 blank.
        t.wait_gone("FORM FEED SENT", timeout=5)
        t.wait_for("TARVEX MAIN MENU", row=11)
        if t.row(24).strip():
            raise E2EFailure("row 24 after the notice: %r" % t.row(24))
        # The menu still acts on its keys.
        t.send("F1")
        t.wait_file("LPT1.PRN", lambda d: d.count(b"\x0c") == 2)
        t.wait_for("FORM FEED SENT", row=24)


def price_history_prompt_on_row_25(binary):
    with TmuxSession(binary, width=80, height=24) as t:
        # One stock with 25 periods: the screen printout stops after 20.
        t.write_file("DATA1.LIS", list_file(["ALPHA"], periods=25))
        at_main_menu(t)
        t.type("7")
        t.wait_for("ENTER DESIRED SELECTION:")
        t.type("1")
        t.send("Enter")
        t.wait_for("ENTER ONE NUMBER TO PRINT:")
        t.type("1")
        t.send("Enter")
        t.wait_for("2) SELECT PRINTOUT TO SCREEN")
        t.type("2")
        t.send("Enter")
        t.wait_for("PRESS <ENTER> TO CONTINUE", row=24)
        # Rows 2..25: the names line on top, the twentieth period line
        # (05/20/87) two rows above the blank line the answer is typed on.
        if "ALPHA" not in t.row(1) or not t.row(21).startswith("05/20/87"):
            raise E2EFailure("not rows 2..25 at the prompt:\n" + t.dump())
        t.type("xy")
        t.wait_for("xy", row=23)
        # It stays while the line waits, longer than a notice's moment.
        time.sleep(1.5)
        if "PRESS <ENTER> TO CONTINUE" not in t.row(24):
            raise E2EFailure("prompt gone before it was answered:\n" + t.dump())
        t.send("Enter")
        # Answered: rows 1..24 again, the prompt (still on row 25) unseen,
        # the last five periods below the names.
        t.wait_for("07/25/87", row=22)
        if "PRESS <ENTER>" in "\n".join(t.screen()):
            raise E2EFailure("prompt still shown:\n" + t.dump())
        t.send("Enter")
        t.wait_for("ENTER CHOICE (<ESCAPE> TO EXIT):", row=24)

if __name__ == "__main__":
    run_tests(main_menu_and_the_form_feed_notice, price_history_prompt_on_row_25)
