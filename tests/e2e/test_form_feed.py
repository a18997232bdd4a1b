"""F1 on a real terminal: a form feed appended to LPT1.PRN and the notice
on row 25, whatever form of F1 the terminal sends; Ctrl-P does the same
and Ctrl-F does what F2 does, for terminals that keep F1 for themselves."""

from tmux_harness import TmuxSession, run_tests, E2EFailure
from list_files import list_file

FORM_FEED = b"\x0c\r\n"


def at_main_menu(t):
    t.start()
    t.wait_for("WHICH STOCK LIST DO YOU WANT (1,2,OR 3)")
    t.type("1")
    t.wait_for("ENTER CHOICE (<ESCAPE> TO EXIT):", row=24)


def f1_appends_a_form_feed(binary):
    with TmuxSession(binary) as t:
        t.write_file("LPT1.PRN", b"EARLIER\r\n")
        at_main_menu(t)
        t.send("F1")
        data = t.wait_file("LPT1.PRN", lambda d: len(d) > 9)
        if data != b"EARLIER\r\n" + FORM_FEED:
            raise E2EFailure("LPT1.PRN holds %r" % data)
        t.wait_for("FORM FEED SENT", row=25)
        row = t.row(25)
        if row.index("FORM FEED SENT") != 31:
            raise E2EFailure("notice not at column 32: %r" % row)
        # The menu still takes keys afterwards.
        t.send("F1")
        t.wait_file("LPT1.PRN", lambda d: d.count(b"\x0c") == 2)


def every_f1_form_is_f1(binary):
    forms = [
        "1b 4f 50",           # xterm: ESC O P
        "1b 5b 31 31 7e",     # vt220, rxvt, tmux: ESC [ 1 1 ~
        "1b 5b 5b 41",        # Linux console: ESC [ [ A
        "1b 5b 31 3b 32 50",  # xterm with a modifier: ESC [ 1 ; 2 P
    ]
    with TmuxSession(binary) as t:
        at_main_menu(t)
        for n, form in enumerate(forms, 1):
            t.send("-H", *form.split())
            t.wait_file("LPT1.PRN", lambda d, n=n: d == FORM_FEED * n)
        # No stray character of a sequence reached the menu (a digit would
        # start a feature): ESC still leaves it.
        t.wait_for("TARVEX MAIN MENU")
        t.send("Escape")
        t.wait_dead()


def f1_at_the_list_prompt(binary):
    with TmuxSession(binary) as t:
        t.start()
        t.wait_for("WHICH STOCK LIST DO YOU WANT (1,2,OR 3)")
        t.send("F1")
        t.wait_file("LPT1.PRN", lambda d: d == FORM_FEED)
        t.wait_for("FORM FEED SENT", row=25)
        t.type("1")
        t.wait_for("TARVEX MAIN MENU")


def ctrl_p_and_ctrl_f_stand_in_for_f1_and_f2(binary):
    with TmuxSession(binary) as t:
        t.write_file("DATA1.LIS", list_file(["ALPHA"]))
        at_main_menu(t)
        t.send("C-p")
        t.wait_file("LPT1.PRN", lambda d: d == FORM_FEED)
        t.wait_for("FORM FEED SENT", row=25)
        # Typed into a line, neither leaves a character: the price history's
        # selection still reads "1" and asks for the stock's number.
        t.type("7")
        t.wait_for("ENTER DESIRED SELECTION:")
        t.send("C-p")
        t.wait_file("LPT1.PRN", lambda d: d == FORM_FEED * 2)
        t.type("1")
        t.send("Enter")
        t.wait_for("ENTER ONE NUMBER TO PRINT:")
        # Ctrl-F abandons it for the printed form, then the main menu.
        t.send("C-f")
        data = t.wait_file("LPT1.PRN", lambda d: b"TAX EXEMPT BOND AVERAGE RATE:" in d)
        if not data.startswith(FORM_FEED * 2) or b"CLOSE PRC." not in data:
            raise E2EFailure("LPT1.PRN holds %r" % data[:200])
        t.wait_for("ENTER CHOICE (<ESCAPE> TO EXIT):", row=24)


if __name__ == "__main__":
    run_tests(f1_appends_a_form_feed, every_f1_form_is_f1, f1_at_the_list_prompt,
              ctrl_p_and_ctrl_f_stand_in_for_f1_and_f2)
