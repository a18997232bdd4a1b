"""Start-up on a real terminal: the exploding title window with its double
frame, then the list selection and, after a list is chosen, the main menu."""

from tmux_harness import TmuxSession, run_tests, E2EFailure


def title_frame_and_list_prompt(binary):
    with TmuxSession(binary) as t:
        t.start()
        t.wait_for("╗")
        t.wait_for("TARVEX")
        rows = t.screen()
        top = next(i for i, r in enumerate(rows) if "╔" in r)
        line = rows[top]
        left, right = line.index("╔"), line.index("╗")
        if set(line[left + 1:right]) != {"═"}:
            raise E2EFailure("top edge of the title frame is not all ═: %r" % line)
        bottom = next(i for i, r in enumerate(rows) if "╚" in r)
        for r in rows[top + 1:bottom]:
            if r[left] != "║" or r[right] != "║":
                raise E2EFailure("title frame sides broken:\n" + t.dump())
        if rows[bottom][right] != "╝":
            raise E2EFailure("bottom right corner missing:\n" + t.dump())
        # After the title pause: the list selection.
        t.wait_for("WHICH STOCK LIST DO YOU WANT (1,2,OR 3)")
        t.wait_gone("╔")


def list_choice_reaches_main_menu(binary):
    with TmuxSession(binary) as t:
        t.start()
        t.wait_for("WHICH STOCK LIST DO YOU WANT (1,2,OR 3)")
        t.type("1")
        t.wait_for("TARVEX MAIN MENU")
        t.wait_for("ENTER CHOICE (<ESCAPE> TO EXIT):", row=24)
        t.wait_for("9 - ENTER/UPDATE EPS & TIMELINESS")


def keys_typed_during_the_title_are_kept(binary):
    with TmuxSession(binary) as t:
        t.start()
        t.wait_for("╗")
        # Typed during the title pause: acts at the list selection.
        t.type("1")
        t.wait_for("TARVEX MAIN MENU")


if __name__ == "__main__":
    run_tests(title_frame_and_list_prompt, list_choice_reaches_main_menu,
          keys_typed_during_the_title_are_kept)
