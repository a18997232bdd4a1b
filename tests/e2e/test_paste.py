"""Pastes on a real terminal: a line pasted into a prompt in one go (one
`send-keys -l`) gives what typing it slowly gives, whatever its length: a
stock name of 17 characters and of 5,000, a price date of 36 and of 5,000,
a stock selection of the price history of 53 and of 5,000. A prompt's own
rules apply as to typed keys (a line holds at most 255 characters, a name
at most 17, a selection at most 30 numbers).

Each case runs twice: once typed slowly, ten keys at a time with a wait
for their echo (the cursor moving on), and once pasted; the screens at the
same point and the files they leave must be the same."""

import random

from tmux_harness import TmuxSession, run_tests, E2EFailure, WIDTH
from list_files import list_file

NAMES = ["ALPHA-ABC", "BRAVO-BCD", "CHARLIE(N)", "DELTA-DEF", "ECHO-EFG", "FOXTROT-FGH"]
LINE_LIMIT = 255
CHUNK = 10


def repeated(pattern, n):
    return (pattern * (n // len(pattern) + 1))[:n]


def random_selection(n):
    """Stock numbers 1 to 6 in a fixed random order, with commas, n
    characters: a key lost anywhere changes the line."""
    pick = random.Random(24)
    return "".join(str(pick.randint(1, 6)) + "," for _ in range(n // 2 + 1))[:n]


def date_after_blanks(blanks, n):
    """3/1/87 with its year after blanks, then x to n characters: cut at
    fifteen keys the date has no year."""
    text = "3/1/" + " " * blanks + "87"
    return text + "x" * (n - len(text))


def cursor(t):
    """The cursor's row and column, 1-based."""
    x, y = t.tmux("display-message", "-p", "-t", t.target(), "#{cursor_x} #{cursor_y}").split()
    return int(y) + 1, int(x) + 1


def after_typing(start, n):
    """Where the line's echo leaves the cursor after n characters from
    `start`: a character written in column 80 leaves it there."""
    row, column = start
    at = column - 1 + n
    if n > 0 and at % WIDTH == 0:
        return row + at // WIDTH - 1, WIDTH
    return row + at // WIDTH, at % WIDTH + 1


def type_slowly(t, text):
    """Types text ten keys at a time, each time waiting for the echo; the
    keys past the line's 255 are left out, as they only beep."""
    start = cursor(t)
    kept = text[:LINE_LIMIT]
    for at in range(0, len(kept), CHUNK):
        chunk = kept[at:at + CHUNK]
        t.type(chunk)
        wanted = after_typing(start, at + len(chunk))
        t.wait_until(lambda: cursor(t) == wanted, "the echo of %r" % chunk)


def enter_line(t, text, pasted):
    if pasted:
        t.type(text)
    else:
        type_slowly(t, text)
    t.send("Enter")


def started(t):
    t.write_file("DATA1.LIS", list_file(NAMES, periods=4))
    t.start()
    t.wait_for("WHICH STOCK LIST DO YOU WANT (1,2,OR 3)")
    t.type("1")
    t.wait_for("ENTER CHOICE (<ESCAPE> TO EXIT):", row=24)


def name_run(refused):
    """Adds the name as stock 7 (refused: stock 7's prompt comes again),
    then GOOD, and saves."""
    def run(t, name, pasted):
        started(t)
        t.type("1")
        t.wait_for("ENTER DESIRED NUMBER:", row=16)
        t.type("1")
        t.send("Enter")
        t.wait_for("STOCK #  7 :", row=7)
        enter_line(t, name, pasted)
        screens = []
        if refused:
            # The line as it was read shows beside the notice.
            t.wait_for("NAME TOO LONG")
            screens.append(t.screen())
            t.wait_gone("NAME TOO LONG")
            next_row = 7
        else:
            next_row = 8
        t.wait_until(lambda: cursor(t) == (next_row, 41), "stock %d's prompt" % next_row)
        t.type("GOOD")
        t.send("Enter")
        t.wait_until(lambda: cursor(t) == (next_row + 1, 41), "the prompt after GOOD")
        t.send("Enter")
        t.wait_for("ENTER CHOICE (<ESCAPE> TO EXIT):", row=24)
        t.wait_file("DATA1.LIS", lambda d: b"GOOD" in d)
        screens.append(t.screen()[:24])
        return screens, {"DATA1.LIS": t.read_file("DATA1.LIS")}
    return run


def date_run(t, date, pasted):
    """Types `date` at the price entry's date prompt; the screen once it is
    answered: the confirmation of a new period, or the sub-menu again."""
    started(t)
    t.type("2")
    t.wait_for("ENTER DESIRED NUMBER:", row=16)
    t.type("1")
    t.send("Enter")
    t.wait_for("DATE:", row=10)
    enter_line(t, date, pasted)
    t.wait_until(lambda: "CONFIRM: NEW PRICE DATA (Y/N)?" in t.row(6) or
                 "ENTER DESIRED NUMBER:" in t.row(16), "the date's answer")
    return [t.screen()], {"DATA1.LIS": t.read_file("DATA1.LIS")}


def selection_run(t, selection, pasted):
    """Types `selection` at the price history's prompt of selected numbers;
    a good one is printed. The screen at the next menu and the printer's
    bytes once the main menu shows again."""
    started(t)
    t.type("7")
    t.wait_for("ENTER DESIRED SELECTION:", row=16)
    t.type("3")
    t.send("Enter")
    t.wait_for("ENTER SELECTED NUMBERS (ie 9,13,15,22):", row=18)
    enter_line(t, selection, pasted)
    screens = []
    # A bad selection: the line as it was read shows beside the notice.
    def answered():
        screen = t.screen()
        if "BAD SELECTION" in "".join(screen):
            screens.append(screen)
            return True
        return "ENTER DESIRED SELECTION:" in screen[15]
    t.wait_until(answered, "the selection's answer")
    t.wait_for("ENTER DESIRED SELECTION:", row=16)
    screen = t.screen()
    screens.append(screen)
    if "1) SELECT PRINTOUT TO PRINTER" in screen[10]:
        t.type("1")
    else:
        t.type("4")
    t.send("Enter")
    t.wait_for("ENTER CHOICE (<ESCAPE> TO EXIT):", row=24)
    printed = b""
    if "1) SELECT PRINTOUT TO PRINTER" in screen[10]:
        # Written out once the printout has ended in the main menu.
        printed = t.wait_file("LPT1.PRN", lambda d: d.endswith(b"\x1bx0\r\n"))
    return screens, {"LPT1.PRN": printed}


def same_as_typed_slowly(binary, run, text, check=None):
    results = []
    for pasted in (False, True):
        with TmuxSession(binary) as t:
            results.append(run(t, text, pasted))
    (slow_screens, slow_files), (paste_screens, paste_files) = results
    if len(paste_screens) != len(slow_screens):
        raise E2EFailure("pasted %d characters, the run went another way" % len(text))
    for paste_screen, slow_screen in zip(paste_screens, slow_screens):
        if paste_screen != slow_screen:
            raise E2EFailure("pasted %d characters, the screen differs:\n%s\ntyped slowly:\n%s" % (
                len(text), "\n".join(paste_screen), "\n".join(slow_screen)))
    for name in slow_files:
        if paste_files[name] != slow_files[name]:
            raise E2EFailure("pasted %d characters, %s differs" % (len(text), name))
    if check:
        check(paste_screens[-1], paste_files)


def name_of_17(binary):
    def check(screen, files):
        if b"Alphabet-GOOGL(O),\r\nGOOD," not in files["DATA1.LIS"]:
            raise E2EFailure("the names are not saved whole")
    same_as_typed_slowly(binary, name_run(False), "Alphabet-GOOGL(O)", check)


def name_of_5000(binary):
    def check(screen, files):
        # Refused as too long: GOOD takes slot 7.
        if b"FOXTROT-FGH,GOOD," not in files["DATA1.LIS"]:
            raise E2EFailure("the long name was not refused")
    same_as_typed_slowly(binary, name_run(True), repeated("Alphabet-GOOGL(O)", 5000), check)


def date_of_36(binary):
    def check(screen, files):
        if "CONFIRM: NEW PRICE DATA (Y/N)?" not in screen[5]:
            raise E2EFailure("the date was not taken")
    same_as_typed_slowly(binary, date_run, date_after_blanks(30, 36), check)


def date_of_5000(binary):
    def check(screen, files):
        if "CONFIRM: NEW PRICE DATA (Y/N)?" not in screen[5]:
            raise E2EFailure("the date was not taken")
    same_as_typed_slowly(binary, date_run, date_after_blanks(245, 5000), check)


def selection_of_53(binary):
    def check(screen, files):
        # 27 numbers, stock 1 among them five times, in groups of three.
        if files["LPT1.PRN"].count(b"ALPHA-ABC") != 5:
            raise E2EFailure("printed: %r" % files["LPT1.PRN"][:400])
    same_as_typed_slowly(binary, selection_run, repeated("1,2,3,4,5,6,", 53), check)


def selection_of_5000(binary):
    def check(screen, files):
        # More than 30 numbers: a bad selection, nothing printed.
        if files["LPT1.PRN"] != b"" or "3) ENTER SELECTED STOCK NUMBERS" not in screen[11]:
            raise E2EFailure("the selection was not refused")
    same_as_typed_slowly(binary, selection_run, random_selection(5000), check)


if __name__ == "__main__":
    run_tests(name_of_17, name_of_5000, date_of_36, date_of_5000, selection_of_53,
              selection_of_5000)
