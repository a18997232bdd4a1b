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


def colours_on(binary, term):
    # The title window is black on white; the notice "NO STOCKS IN LIST" is
    # blinking yellow (30) on black, yellow being bright brown: a colour of
    # its own with 16 colours, brown in bold with 8.
    with TmuxSession(binary) as t:
        t.start("env TERM=%s %s" % (term, t.binary))
        t.wait_for("╗")

        def title_window_coloured():
            rows = t.styled_screen()
            for r in rows:
                line = "".join(c.ch for c in r)
                if "TARVEX" in line and "║" in line:
                    frame = r[line.index("║")]
                    return frame.pc_foreground == 0 and frame.bg == 7
            return False
        t.wait_until(title_window_coloured, "the title frame in black on white (%s)" % term)
        t.wait_for("WHICH STOCK LIST DO YOU WANT (1,2,OR 3)")
        t.type("1")

        def notice_blinks_yellow():
            for r in t.styled_screen():
                line = "".join(c.ch for c in r)
                if "NO STOCKS IN LIST" in line:
                    cell = r[line.index("NO STOCKS")]
                    return cell.pc_foreground == 30 and cell.bg == 0
            return False
        t.wait_until(notice_blinks_yellow, "the notice in blinking yellow (%s)" % term)


def colours_with_sixteen_colours(binary):
    colours_on(binary, "tmux-256color")


def colours_with_eight_colours(binary):
    colours_on(binary, "screen")


if __name__ == "__main__":
    run_tests(title_frame_and_list_prompt, list_choice_reaches_main_menu,
          keys_typed_during_the_title_are_kept, colours_with_sixteen_colours,
              colours_with_eight_colours)
