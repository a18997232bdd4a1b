// The 24-row view of the 25-row screen: which rows a terminal of 80x24
// shows, and for how long a notice on row 25 shows.
#include "terminal/short_view.h"

#include <gtest/gtest.h>

#include <string>

#include "terminal/terminal_timing.h"

namespace tarvex {
namespace {

using Clock = ShortView::Clock;

// A screen whose every row r starts with the text "R<r>".
ScreenModel Numbered() {
  ScreenModel m;
  for (int r = 1; r <= kRows; ++r) {
    const std::string text = "R" + std::to_string(r);
    for (std::size_t i = 0; i < text.size(); ++i) {
      m.At(r, static_cast<int>(i) + 1).ch = static_cast<std::uint8_t>(text[i]);
    }
  }
  return m;
}

std::string Head(const ScreenModel& m, int r) {
  std::string s = m.RowText(r);
  return s.substr(0, s.find(' '));
}

TEST(ShortView, RowsShownCursorAndTheNoticeMoment) {
  const Clock::time_point t0 = Clock::now();
  ShortView v;
  ScreenModel m = Numbered();
  m.row = 25;
  v.Take(m, t0);

  // Rows 1..24; row 25 is not shown and the cursor stays in the view.
  ScreenModel view = v.View(m, t0);
  EXPECT_EQ(Head(view, 1), "R1");
  EXPECT_EQ(Head(view, 24), "R24");
  EXPECT_EQ(view.RowText(25), std::string(80, ' '));
  EXPECT_EQ(view.row, 24);
  EXPECT_EQ(v.NextChange(), Clock::time_point::max());

  // A text written on row 25 shows in the last row for the notice's time,
  // also when it is the same text again.
  for (int press = 0; press < 2; ++press) {
    SCOPED_TRACE(press);
    const Clock::time_point at = t0 + std::chrono::seconds(10 * press);
    m.row25Writes += 14;
    v.Take(m, at);
    EXPECT_EQ(Head(v.View(m, at), 23), "R23");
    EXPECT_EQ(Head(v.View(m, at), 24), "R25");
    EXPECT_EQ(v.NextChange(), at + kRow25NoticeDuration);
    EXPECT_FALSE(v.Expire(at + kRow25NoticeDuration - std::chrono::milliseconds(1)));
    // Presented again meanwhile without a new text: the moment goes on.
    v.Take(m, at + std::chrono::milliseconds(500));
    EXPECT_EQ(v.NextChange(), at + kRow25NoticeDuration);
    EXPECT_TRUE(v.Expire(at + kRow25NoticeDuration));
    EXPECT_FALSE(v.Expire(at + kRow25NoticeDuration));
    EXPECT_EQ(Head(v.View(m, at + kRow25NoticeDuration), 24), "R24");
  }
}

TEST(ShortView, ALineAfterARow25TextShowsRows2To25UntilAnswered) {
  const Clock::time_point t0 = Clock::now();
  ShortView v;
  ScreenModel m = Numbered();
  v.Take(m, t0);
  m.row25Writes += 25;  // "PRESS <ENTER> TO CONTINUE"
  m.lineAfterRow25 = true;
  m.row = 24;
  v.Take(m, t0);
  ScreenModel view = v.View(m, t0 + std::chrono::seconds(5));
  EXPECT_EQ(Head(view, 1), "R2");
  EXPECT_EQ(Head(view, 24), "R25");
  EXPECT_EQ(view.row, 23);  // the typed answer shows on model row 24
  EXPECT_EQ(v.NextChange(), Clock::time_point::max());

  // Answered at once: rows 1..24 again, with no moment of row 25 after it.
  m.lineAfterRow25 = false;
  v.Take(m, t0 + std::chrono::milliseconds(100));
  view = v.View(m, t0 + std::chrono::milliseconds(100));
  EXPECT_EQ(Head(view, 1), "R1");
  EXPECT_EQ(Head(view, 24), "R24");
  EXPECT_EQ(view.row, 24);
}

}  // namespace
}  // namespace tarvex
