/*
 * Checks CheckDate through a scripted session. A table pairs each typed text with the number it
 * must give or with the notice that refuses it; TypeDate enters the text at a prompt, so that the
 * answer stands on the screen and the notice has something to erase. The number is year, month and
 * day with a two-digit year, so 12/31/88 gives 881231. The session keeps a copy of the screen at
 * each pause, which lets the test see the notice while it is shown and afterwards what is left of
 * it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/failure.h"
#include "screens/notices.h"
#include "support/session.h"

namespace tarvex {
namespace {

using testing::ENTER;
using testing::PauseScreens;
using testing::Session;

// Decides which text must appear and where the cursor must end, since the two notices differ in
// both.
enum class Notice { None, Format, Date };

struct Case {
  std::string text;
  std::optional<float> date;
  Notice notice;
};

// The date typed at "DATE: " on row 10, column 29: the answer begins at 35.
constexpr int kReplyColumn = 35;

std::string TypeDate(Session& b, const std::string& text) {
  b.rs->con.MoveCursor(10, 29);
  b.Keys({text, ENTER});
  return b.rs->con.ReadLine("DATE: ");
}

TEST(CheckDate, TypedDatesGiveTheirNumberOrTheirNotice) {
  // Two-digit years 86 to 99 are 1986 to 1999 and 00 to 85 are 2000 to 2085. 1/7/2000 gives 0 *
  // 10000 + 1 * 100 + 7 = 107. A day's fraction still counts in the range check: 20.5 becomes 20,
  // but 30.5 in April exceeds 30 and is refused.
  const std::vector<Case> cases = {
      {"12/31/88", 881231.0f, Notice::None},
      {"1/1/90", 900101.0f, Notice::None},
      {"2/29/87", 870229.0f, Notice::None},  // no leap-year rule
      {"06/5/88", 880605.0f, Notice::None},
      {" 06/ 5/88", 880605.0f, Notice::None},
      {"12/31/88 12.50", 881231.0f, Notice::None},  // the year ends at its digits
      {"6/20/ 88", 880620.0f, Notice::None},
      {"6/20/8", 80620.0f, Notice::None},  // one digit: the stored year 08, 2008
      // Four-digit years of the date window, 1986..2085.
      {"6/20/1988", 880620.0f, Notice::None},
      {"1/1/1986", 860101.0f, Notice::None},
      {"12/18/2026", 261218.0f, Notice::None},
      {"12/18/26", 261218.0f, Notice::None},
      {"1/7/2000", 107.0f, Notice::None},
      {"1/7/00", 107.0f, Notice::None},
      {"1/5/2007", 70105.0f, Notice::None},
      {"12/31/2085", 851231.0f, Notice::None},
      {"12/31/1985", std::nullopt, Notice::Date},
      {"1/1/2086", std::nullopt, Notice::Date},
      {"12/31/8812", std::nullopt, Notice::Date},
      {"6/20/198", std::nullopt, Notice::Date},    // three digits
      {"6/20/19880", std::nullopt, Notice::Date},  // five digits
      {"6/20/", std::nullopt, Notice::Date},       // no year
      {"6/20/x88", std::nullopt, Notice::Date},
      {"6/20.5/88", 880620.0f, Notice::None},  // a day's fraction is dropped
      {"4/31/88", std::nullopt, Notice::Date},
      {"2/30/88", std::nullopt, Notice::Date},
      {"13/1/88", std::nullopt, Notice::Date},
      {"0/5/88", std::nullopt, Notice::Date},
      {"6/0/88", std::nullopt, Notice::Date},
      {"4/30.5/88", std::nullopt, Notice::Date},
      {"12.4/31/88", std::nullopt, Notice::Date},  // would otherwise be day 71
      {"1.5/1/88", std::nullopt, Notice::Date},
      // Year first, as ISO writes it: ten characters, erased with the 20.
      {"2026-12-24", 261224.0f, Notice::None},
      {"20261224", 261224.0f, Notice::None},
      {"2026-02-30", std::nullopt, Notice::Date},
      {"1985-12-31", std::nullopt, Notice::Date},
      {"2026-12", std::nullopt, Notice::Format},
      {"12-31-88", std::nullopt, Notice::Format},  // dashes are year first
      {"6/20", std::nullopt, Notice::Format},
      {"", std::nullopt, Notice::Format},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE("\"" + k.text + "\"");
    // A new session for each text, so bells and pauses are counted from zero.
    Session b(PauseScreens::kKeep);
    const std::string typed = TypeDate(b, k.text);
    ASSERT_EQ(typed, k.text);
    const std::optional<float> date = CheckDate(*b.rs, typed, kReplyColumn);
    EXPECT_EQ(date, k.date);

    if (k.notice == Notice::None) {
      EXPECT_EQ(b.backend.bells, 0);
      EXPECT_TRUE(b.backend.pauses.empty());
      EXPECT_EQ(b.Text(10, 35, static_cast<int>(k.text.size())), k.text);
      // The start of the row below the answer: an accepted date leaves the cursor there and the
      // answer in place.
      EXPECT_EQ(b.rs->con.CursorRow(), 11);
      EXPECT_EQ(b.rs->con.CursorColumn(), 1);
      continue;
    }

    EXPECT_EQ(b.backend.bells, 1);
    EXPECT_EQ(b.backend.pauses, std::vector<int>{1500});
    ASSERT_EQ(b.backend.pauseScreens.size(), 1u);
    const ScreenModel& shown = b.backend.pauseScreens[0];
    if (k.notice == Notice::Format) {
      EXPECT_EQ(Session::Text(shown, 11, 34, 14), "INVALID FORMAT");
    } else {
      EXPECT_EQ(Session::Text(shown, 11, 33, 12), "INVALID DATE");
    }
    EXPECT_EQ(Session::Text(shown, 10, 35, static_cast<int>(k.text.size())), k.text);

    // Notice and answer are gone; the prompt stays for the date to be asked again.
    EXPECT_EQ(b.Text(11, 1, 80), std::string(80, ' '));
    // Twenty columns are erased, 35 to 54. The format notice leaves the hidden cursor right behind
    // them at 55; the date notice returns to column 1 with the cursor visible.
    EXPECT_EQ(b.Text(10, 29, 26), "DATE: " + std::string(20, ' '));
    if (k.notice == Notice::Format) {
      EXPECT_EQ(b.rs->con.CursorRow(), 10);
      EXPECT_EQ(b.rs->con.CursorColumn(), 55);
      EXPECT_FALSE(b.rs->con.Screen().cursorVisible);
    } else {
      EXPECT_EQ(b.rs->con.CursorRow(), 10);
      EXPECT_EQ(b.rs->con.CursorColumn(), 1);
      EXPECT_TRUE(b.rs->con.Screen().cursorVisible);
    }
  }
}

TEST(CheckDate, MonthBeyondTheNumberRangeIsAFailure) {
  Session b(PauseScreens::kKeep);
  // 1E99 exceeds the range of a float. It ends in an exception instead of a notice, and no bell
  // rings.
  EXPECT_THROW(CheckDate(*b.rs, "1E99/1/88", kReplyColumn), RunFailure);
  EXPECT_EQ(b.backend.bells, 0);
}

}  // namespace
}  // namespace tarvex
