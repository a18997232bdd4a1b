// What the terminal receives for changes of the cell model, with readable
// stand-ins for the control strings: "<r,c>" a jump, "[F n]"/"[G n]" a
// foreground/background colour, "[0]" plain, "[B]" bold, "[K]" blink,
// "[R]" reverse video, "[h]"/"[s]" the cursor hidden/shown, "[C]" a clear.
#include "terminal/cell_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvex {
namespace {

TerminalStrings Strings(bool sixteenColours = true, bool lateWrap = true) {
  TerminalStrings t;
  t.moveTo = [](int r, int c) { return "<" + std::to_string(r) + "," + std::to_string(c) + ">"; };
  t.left = "\b";
  t.clear = "[C]";
  t.plain = "[0]";
  t.bold = "[B]";
  t.blink = "[K]";
  t.reverse = "[R]";
  t.hideCursor = "[h]";
  t.showCursor = "[s]";
  t.colours = true;
  t.sixteenColours = sixteenColours;
  for (int i = 0; i < 16; ++i) t.foreground[i] = "[F" + std::to_string(i) + "]";
  for (int i = 0; i < 8; ++i) t.background[i] = "[G" + std::to_string(i) + "]";
  t.lateWrap = lateWrap;
  for (int code = 0; code < 256; ++code) t.glyphs[code] = std::string(1, static_cast<char>(code));
  return t;
}

void Put(ScreenModel& m, int row, int column, const std::string& text, int fg = 7, int bg = 0) {
  for (char ch : text) {
    m.At(row, column++) = Cell{static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(fg),
                               static_cast<std::uint8_t>(bg)};
  }
}

// A prompt in bright yellow on row 20 written on a blank screen, with the
// cursor after it: the terminal is left at bright yellow on black.
void ShowPrompt(CellWriter& writer, ScreenModel& shown) {
  const ScreenModel blank;
  writer.Update(nullptr, blank, 25, 80);
  Put(shown, 20, 1, "ENTER:", 14);
  shown.row = 20;
  shown.column = 7;
  writer.Update(&blank, shown, 25, 80);
}

struct Prompt {
  CellWriter writer{Strings()};
  ScreenModel shown;
  Prompt() { ShowPrompt(writer, shown); }
};

TEST(CellWriter, TypingAtAColouredPromptSendsTheCharactersAlone) {
  Prompt p;
  ScreenModel typed = p.shown;
  Put(typed, 20, 7, "1", 14);
  typed.column = 8;
  EXPECT_EQ(p.writer.Update(&p.shown, typed, 25, 80), "1");

  // A backspace: back one, a blank, back again.
  ScreenModel erased = typed;
  Put(erased, 20, 7, " ", 14);
  erased.column = 7;
  EXPECT_EQ(p.writer.Update(&typed, erased, 25, 80), "\b \b");

  // Nothing changed: nothing sent.
  EXPECT_EQ(p.writer.Update(&erased, erased, 25, 80), "");
}

TEST(CellWriter, SendsOnlyTheColourPartsThatChange) {
  struct Case {
    const char* name;
    int fg;
    int bg;
    bool sixteen;
    const char* expected;
  };
  // The terminal is at bright yellow on black (14 on 0) before each case.
  const Case cases[] = {
      {"same colours", 14, 0, true, "<0,0>X<19,6>"},
      {"foreground only", 7, 0, true, "<0,0>[F7]X<19,6>"},
      {"background only", 14, 4, true, "<0,0>[G4]X<19,6>"},
      {"both", 2, 1, true, "<0,0>[F2][G1]X<19,6>"},
      {"blinking", 14 + 16, 0, true, "<0,0>[K]X<19,6>"},
      // With eight colours bright yellow is brown in bold; plain white
      // switches the bold off with everything, then sets the colours again.
      {"bold off", 7, 0, false, "<0,0>[0][F7][G0]X<19,6>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CellWriter writer{Strings(c.sixteen)};
    ScreenModel shown;
    ShowPrompt(writer, shown);
    ScreenModel next = shown;
    Put(next, 1, 1, "X", c.fg, c.bg);
    EXPECT_EQ(writer.Update(&shown, next, 25, 80), c.expected);
  }
}

TEST(CellWriter, ShortGapsAreWrittenOverAndBlanksShowOnlyTheirBackground) {
  Prompt p;
  ScreenModel next = p.shown;
  Put(next, 20, 1, "X", 14);
  Put(next, 20, 4, "Y", 14);
  // A blank that only changes its foreground looks the same.
  next.At(1, 1).fg = 14;
  EXPECT_EQ(p.writer.Update(&p.shown, next, 25, 80), "<19,0>XNTY<19,6>");

  // A gap in other colours, or a long one, is jumped over.
  ScreenModel far = next;
  Put(far, 20, 1, "A", 14);
  Put(far, 20, 3, "B", 14);
  Put(far, 20, 2, "n", 2);
  Put(far, 20, 15, "C", 14);
  EXPECT_EQ(p.writer.Update(&next, far, 25, 80), "<19,0>A[F2]n[F14]B<19,14>C<19,6>");
}

TEST(CellWriter, ABlankRestOfARowIsClearedAtOnce) {
  for (const bool canClear : {true, false}) {
    SCOPED_TRACE(canClear);
    TerminalStrings strings = Strings();
    if (canClear) strings.clearToEnd = "[E]";
    CellWriter writer{strings};
    ScreenModel shown;
    ShowPrompt(writer, shown);
    ScreenModel next = shown;
    Put(next, 20, 1, "      ", 7);  // the prompt erased
    Put(next, 21, 79, "Z");         // and a letter near the end of the next row
    next.row = 1;
    next.column = 1;
    const std::string out = writer.Update(&shown, next, 25, 80);
    EXPECT_EQ(out, canClear ? "<19,0>[E]<20,78>[F7]Z<0,0>" : "<19,0>      <20,78>[F7]Z<0,0>");
  }
}

TEST(CellWriter, AFirstUpdateClearsAndWritesEveryCell) {
  CellWriter writer{Strings()};
  ScreenModel m;
  m.cursorVisible = false;
  const std::string out = writer.Update(nullptr, m, 30, 100);
  EXPECT_EQ(out.substr(0, 6), "[0][C]");
  EXPECT_EQ(out.substr(6, 14), "<0,0>[F7][G0] ");
  // 2000 blanks, one jump per row after the first, the cursor hidden and
  // put back home.
  EXPECT_EQ(std::count(out.begin(), out.end(), ' '), kRows * kColumns);
  EXPECT_EQ(out.substr(out.size() - 8), "[h]<0,0>");
}

TEST(CellWriter, TheLastColumnAndTheBottomRightCell) {
  // After a glyph in column 80 the terminal's cursor is not relied on.
  {
    Prompt p;
    ScreenModel next = p.shown;
    Put(next, 3, 80, "Z", 14);
    Put(next, 4, 1, "Y", 14);
    EXPECT_EQ(p.writer.Update(&p.shown, next, 25, 80), "<2,79>Z<3,0>Y<19,6>");
  }
  // The bottom right cell of an 80x25 terminal would scroll one without the
  // late wrap: it is left out there, and written on a larger terminal.
  for (const bool lateWrap : {true, false}) {
    for (const int lines : {25, 26}) {
      SCOPED_TRACE(std::to_string(lateWrap) + " " + std::to_string(lines));
      CellWriter writer{Strings(true, lateWrap)};
      ScreenModel shown;
      writer.Update(nullptr, shown, lines, 80);
      ScreenModel next = shown;
      Put(next, 25, 80, "Q");
      const bool written = writer.Update(&shown, next, lines, 80).find('Q') != std::string::npos;
      EXPECT_EQ(written, lateWrap || lines > 25);
    }
  }
}

// Without colours (NO_COLOR, or a terminal that has none) no colour is ever
// sent: the title window's black on white is reverse video, bright yellow
// is bold, blinking yellow blinks in bold, and white on black is plain.
TEST(CellWriter, WithoutColoursReverseAndBoldTellTheCellsApart) {
  TerminalStrings strings = Strings(false);
  strings.colours = false;
  strings.clearToEnd = "[E]";
  CellWriter writer{strings};
  const ScreenModel blank;
  EXPECT_EQ(writer.Update(nullptr, blank, 25, 80).substr(0, 9), "[0][C]<0,");
  ScreenModel next = blank;
  Put(next, 1, 1, "A", 0, 7);
  Put(next, 1, 2, " ", 0, 7);  // a blank on white stays reverse
  Put(next, 1, 3, "T", 14, 0);
  Put(next, 1, 4, "S", 30, 0);
  Put(next, 1, 5, "w", 7, 0);
  next.row = 1;
  next.column = 1;
  EXPECT_EQ(writer.Update(&blank, next, 25, 80), "[R]A [0][B]T[K]S[0]w<0,0>");

  // A row blanked on white is written out in reverse, not cleared (a clear
  // would take no reverse video); blanked on black it is cleared.
  ScreenModel white = blank;
  Put(white, 2, 1, std::string(80, ' '), 0, 7);
  white.row = 1;
  white.column = 1;
  const std::string out = writer.Update(&blank, white, 25, 80);
  EXPECT_EQ(out, "<1,0>[R]" + std::string(80, ' ') + "<0,0>");
  ScreenModel black = white;
  Put(black, 2, 1, std::string(80, ' '), 7, 0);
  EXPECT_EQ(writer.Update(&white, black, 25, 80), "<1,0>[0][E]<0,0>");
}

TEST(CellWriter, AfterOtherOutputEverythingIsSetAgain) {
  Prompt p;
  p.writer.Forget();
  ScreenModel typed = p.shown;
  Put(typed, 20, 7, "1", 14);
  typed.column = 8;
  EXPECT_EQ(p.writer.Update(&p.shown, typed, 25, 80), "<19,6>[0][F14][G0]1[s]");
  EXPECT_EQ(p.writer.Restore(), "[0][s]");
}

}  // namespace
}  // namespace tarvex
