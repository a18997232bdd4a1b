#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/box_drawing.h"
#include "screens/window_presets.h"
#include "support/session.h"

namespace tarvex {
namespace {

using testing::Session;

// Fills the screen with a marker so that every cell a window writes shows.
void FillMarker(RunState& rs) {
  for (auto& row : rs.con.MutableScreen().cells) {
    for (Cell& c : row) c = Cell{'.', 2, 1};
  }
}

int Code(const ScreenModel& screen, int row, int column) { return screen.At(row, column).ch; }

// Expects the frame of a box with interior top..bottom, left..right.
void ExpectFrame(const ScreenModel& screen, int top, int left, int bottom, int right,
                 std::vector<int> codes /* tl, top, tr, side, bl, bottom, br */) {
  SCOPED_TRACE("box " + std::to_string(top) + "," + std::to_string(left) + " .. " +
               std::to_string(bottom) + "," + std::to_string(right));
  EXPECT_EQ(Code(screen, top - 1, left - 1), codes[0]);
  EXPECT_EQ(Code(screen, top - 1, right + 1), codes[2]);
  EXPECT_EQ(Code(screen, bottom + 1, left - 1), codes[4]);
  EXPECT_EQ(Code(screen, bottom + 1, right + 1), codes[6]);
  for (int c = left; c <= right; ++c) {
    EXPECT_EQ(Code(screen, bottom + 1, c), codes[5]) << "bottom edge column " << c;
  }
  for (int r = top; r <= bottom; ++r) {
    EXPECT_EQ(Code(screen, r, left - 1), codes[3]) << "left edge row " << r;
    EXPECT_EQ(Code(screen, r, right + 1), codes[3]) << "right edge row " << r;
    for (int c = left; c <= right; ++c) {
      EXPECT_EQ(Code(screen, r, c), ' ') << "interior " << r << "," << c;
    }
  }
}

// The cells that differ from the marker must be exactly the box.
void ExpectOnlyBoxWritten(const ScreenModel& screen, int top, int left, int bottom, int right) {
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      const bool inBox = r >= top - 1 && r <= bottom + 1 && c >= left - 1 && c <= right + 1;
      const Cell& cell = screen.At(r, c);
      if (!inBox) {
        ASSERT_EQ(cell, (Cell{'.', 2, 1})) << "outside the box at " << r << "," << c;
      }
    }
  }
}

TEST(WindowDrawing, EveryStyleHasItsFrameCodes) {
  struct Case {
    int style;
    std::vector<int> codes;
  };
  const std::vector<Case> cases = {
      {0, {32, 32, 32, 32, 32, 32, 32}},        {1, {218, 196, 191, 179, 192, 196, 217}},
      {2, {201, 205, 187, 186, 200, 205, 188}}, {3, {214, 196, 183, 186, 211, 196, 189}},
      {4, {213, 205, 184, 179, 212, 205, 190}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE("style " + std::to_string(k.style));
    Session s;
    RunState& rs = *s.rs;
    FillMarker(rs);
    DrawWindow(rs.con, 5, 10, 7, 20, k.style, 14, 1, 0, 0, "");
    const ScreenModel& screen = rs.con.Screen();
    ExpectFrame(screen, 5, 10, 7, 20, k.codes);
    for (int c = 10; c <= 20; ++c) EXPECT_EQ(Code(screen, 4, c), k.codes[1]) << "top edge " << c;
    ExpectOnlyBoxWritten(screen, 5, 10, 7, 20);
    // The whole box is in the window's colours; the routine leaves 7 on 0.
    for (int r = 4; r <= 8; ++r) {
      for (int c = 9; c <= 21; ++c) {
        EXPECT_EQ(screen.At(r, c).fg, 14);
        EXPECT_EQ(screen.At(r, c).bg, 1);
      }
    }
    EXPECT_EQ(rs.con.Foreground(), 7);
    EXPECT_EQ(rs.con.Background(), 0);
    // Each line ends its line: the cursor is left at column 1 below the box.
    EXPECT_EQ(rs.con.CursorRow(), 9);
    EXPECT_EQ(rs.con.CursorColumn(), 1);
  }
}

TEST(WindowDrawing, MainMenuWindowHasItsTitleInTheTopEdge) {
  Session s;
  RunState& rs = *s.rs;
  FillMarker(rs);
  const WindowParams window = MainMenuWindow();
  EXPECT_EQ(window.top, 13);
  EXPECT_EQ(window.left, 23);
  EXPECT_EQ(window.bottom, 22);
  EXPECT_EQ(window.right, 59);
  EXPECT_EQ(window.title, "TARVEX MAIN MENU");
  DrawPresetWindow(rs.con, window);
  const ScreenModel& screen = rs.con.Screen();

  const std::string top = screen.RowText(12).substr(21, 39);  // columns 22..60
  std::string expected = "\xC9[TARVEX MAIN MENU]";
  expected += std::string(39 - 1 - expected.size(), '\xCD');
  expected += '\xBB';
  EXPECT_EQ(top, expected);
  EXPECT_EQ(Code(screen, 12, 60), 187);

  for (int r = 13; r <= 22; ++r) {
    EXPECT_EQ(Code(screen, r, 22), 186);
    EXPECT_EQ(Code(screen, r, 60), 186);
    EXPECT_EQ(screen.RowText(r).substr(22, 37), std::string(37, ' '));
  }
  EXPECT_EQ(Code(screen, 23, 22), 200);
  EXPECT_EQ(Code(screen, 23, 41), 205);
  EXPECT_EQ(Code(screen, 23, 60), 188);
  ExpectOnlyBoxWritten(screen, 13, 23, 22, 59);
  EXPECT_EQ(screen.At(15, 30).fg, 7);
  EXPECT_EQ(screen.At(15, 30).bg, 0);
}

TEST(WindowDrawing, StandardWindowIsStyleThreeWithoutTitle) {
  Session s;
  RunState& rs = *s.rs;
  FillMarker(rs);
  DrawPresetWindow(rs.con, StandardWindow());
  const ScreenModel& screen = rs.con.Screen();
  ExpectFrame(screen, 10, 17, 14, 64, {214, 196, 183, 186, 211, 196, 189});
  for (int c = 17; c <= 64; ++c) EXPECT_EQ(Code(screen, 9, c), 196) << "top edge " << c;
  ExpectOnlyBoxWritten(screen, 10, 17, 14, 64);
}

TEST(WindowDrawing, TitleIsShownWholeOrNotAtAll) {
  // Interior width 10: a title of up to 7 characters fits.
  struct Case {
    std::string title;
    std::string topLine;  // columns 9..20
  };
  const std::string h(1, '\xC4');
  const std::vector<Case> cases = {
      {"1234567", "\xDA[1234567]" + h + "\xBF"},
      {"123", "\xDA[123]" + h + h + h + h + h + "\xBF"},
      {"12345678", "\xDA" + std::string(10, '\xC4') + "\xBF"},
      {"A LONG TITLE THAT CANNOT FIT", "\xDA" + std::string(10, '\xC4') + "\xBF"},
      {"", "\xDA" + std::string(10, '\xC4') + "\xBF"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE("title \"" + k.title + "\"");
    Session s;
    RunState& rs = *s.rs;
    FillMarker(rs);
    DrawWindow(rs.con, 5, 10, 7, 19, 1, 7, 0, 0, 0, k.title);
    EXPECT_EQ(rs.con.Screen().RowText(4).substr(8, 12), k.topLine);
    EXPECT_EQ(Code(rs.con.Screen(), 4, 21), '.');
  }
}

TEST(WindowDrawing, TitleWindowGrowsFromItsCentreInTenSteps) {
  Session s;
  RunState& rs = *s.rs;
  s.backend.keepFrames = true;
  FillMarker(rs);
  DrawPresetWindow(rs.con, TitleWindow());

  ASSERT_EQ(s.backend.frames.size(), 10u);
  const std::vector<int> codes = {201, 205, 187, 186, 200, 205, 188};
  // Interior of each step: three columns a side and one row a side wider,
  // the rows stopping at the final height.
  for (int step = 0; step < 10; ++step) {
    SCOPED_TRACE("step " + std::to_string(step + 1));
    const int left = 37 - 3 * step;
    const int right = 44 + 3 * step;
    const int top = std::max(11 - step, 8);
    const int bottom = std::min(14 + step, 17);
    const ScreenModel& frame = s.backend.frames[step];
    ExpectFrame(frame, top, left, bottom, right, codes);
    EXPECT_EQ(frame.At(top, left).fg, 0);
    EXPECT_EQ(frame.At(top, left).bg, 7);
    // Outside the box of the first step the marker is untouched.
    if (step == 0) ExpectOnlyBoxWritten(frame, 11, 37, 14, 44);
  }
  const ScreenModel& first = s.backend.frames[0];
  EXPECT_EQ(first.RowText(12).substr(36, 8), std::string(8, ' '));  // 8 wide
  EXPECT_EQ(Code(first, 10, 37), 205);
  EXPECT_EQ(Code(first, 15, 37), 205);  // 4 rows high: 11..14

  const ScreenModel& screen = rs.con.Screen();
  ExpectFrame(screen, 8, 10, 17, 71, codes);
  ExpectOnlyBoxWritten(screen, 8, 10, 17, 71);
  for (int r = 8; r <= 17; ++r) {
    for (int c = 10; c <= 71; ++c) {
      ASSERT_EQ(screen.At(r, c), (Cell{' ', 0, 7})) << r << "," << c;
    }
  }
  // Texts written afterwards come out white on black.
  rs.con.MoveCursor(10, 30);
  rs.con.PrintText("TARVEX");
  EXPECT_EQ(screen.At(10, 30).fg, 7);
  EXPECT_EQ(screen.At(10, 30).bg, 0);
}

TEST(WindowDrawing, ExplodingTitleAppearsOnceTheBoxIsWideEnough) {
  Session s;
  RunState& rs = *s.rs;
  s.backend.keepFrames = true;
  // Final interior 30 wide, 2 wide at the centre; the steps are 8, 14, 20,
  // 26 and 30 wide. A title of 10 needs 13.
  DrawWindow(rs.con, 10, 21, 12, 50, 2, 7, 0, 1, 0, "ABCDEFGHIJ");
  ASSERT_EQ(s.backend.frames.size(), 5u);
  const std::vector<int> widths = {8, 14, 20, 26, 30};
  for (std::size_t i = 0; i < widths.size(); ++i) {
    const ScreenModel& f = s.backend.frames[i];
    const std::string row = f.RowText(9);
    const bool shown = row.find("[ABCDEFGHIJ]") != std::string::npos;
    EXPECT_EQ(shown, widths[i] >= 13) << "width " << widths[i];
  }
}

TEST(WindowDrawing, ShadowIsLaidBehindAStillBoxOnly) {
  {
    Session s;
    RunState& rs = *s.rs;
    FillMarker(rs);
    DrawWindow(rs.con, 5, 10, 7, 19, 1, 7, 4, 0, 1, "");
    const ScreenModel& screen = rs.con.Screen();
    // Rows 5..9, columns 7..18 blank in the window's colours before the box.
    for (int r = 5; r <= 9; ++r) {
      for (int c = 7; c <= 18; ++c) {
        if (r <= 8 && c >= 9) continue;  // covered by the box
        EXPECT_EQ(screen.At(r, c), (Cell{' ', 7, 4})) << r << "," << c;
      }
    }
    EXPECT_EQ(Code(screen, 9, 19), '.');
    EXPECT_EQ(Code(screen, 10, 7), '.');
    EXPECT_EQ(Code(screen, 5, 6), '.');
    EXPECT_EQ(Code(screen, 4, 9), 218);
  }
  {
    Session s;
    RunState& rs = *s.rs;
    FillMarker(rs);
    DrawWindow(rs.con, 5, 10, 7, 19, 1, 7, 4, 1, 1, "");
    ExpectOnlyBoxWritten(rs.con.Screen(), 5, 10, 7, 19);
  }
}

TEST(WindowDrawing, BoxReachingColumnEightyDoesNotScroll) {
  Session s;
  RunState& rs = *s.rs;
  FillMarker(rs);
  // The right edge in column 80, the bottom edge on row 23: ending the
  // bottom line moves the cursor to row 24 without scrolling the screen.
  DrawWindow(rs.con, 19, 60, 22, 79, 2, 7, 0, 0, 0, "");
  ExpectFrame(rs.con.Screen(), 19, 60, 22, 79, {201, 205, 187, 186, 200, 205, 188});
  ExpectOnlyBoxWritten(rs.con.Screen(), 19, 60, 22, 79);
  EXPECT_EQ(rs.con.CursorRow(), 24);
}

TEST(WindowDrawing, ExplodingBoxWithCrossedEdgesStops) {
  Session s;
  RunState& rs = *s.rs;
  s.backend.keepFrames = true;
  // Left beyond right: the rows reach their size in one step, the columns
  // never can; the growth stops at the step where nothing changes.
  DrawWindow(rs.con, 10, 30, 12, 20, 1, 7, 0, 1, 0, "");
  EXPECT_EQ(s.backend.frames.size(), 2u);
  EXPECT_EQ(rs.con.Foreground(), 7);
}

TEST(WindowDrawing, OnePresetPerScreenSetsAllParameters) {
  WindowParams window = StandardWindow();
  EXPECT_EQ(window.style, 3);
  EXPECT_EQ(window.explode, 0);
  EXPECT_EQ(window.shadow, 0);
  EXPECT_EQ(window.title, "");
  EXPECT_EQ(window.foreground, 7);
  EXPECT_EQ(window.background, 0);
  window = TitleWindow();
  EXPECT_NE(window.explode, 0);
  EXPECT_EQ(window.shadow, 0);
  EXPECT_EQ(window.foreground, 0);
  EXPECT_EQ(window.background, 7);
}

}  // namespace
}  // namespace tarvex
