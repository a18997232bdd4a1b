// Dates typed year first (2026-12-24) at every DATE prompt, as a user meets
// them: the new period's date, a price date that names a period held (the
// price correction), the period-date correction's two prompts; the same
// list file as the month-first form, and the notices of a refused one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fixed_today.h"
#include "support/notice_place.h"
#include "support/price_fixture.h"
#include "support/screen_picture.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;

// Three stocks over three Fridays of December 2026.
std::string DecemberList() {
  StockList sl;
  FillFixture(sl, 3, 3);
  sl.PeriodDates[1] = 261204;
  sl.PeriodDates[2] = 261211;
  sl.PeriodDates[3] = 261218;
  return SavedBytes(sl);
}

const std::vector<std::string> kFigures = {"4800", ENTER,  "1",   ENTER, "18",  ENTER, "8",
                                           ENTER,  "5.85", ENTER, "6",   ENTER, "8",   ENTER};

// List 1, the price entry, the date, its confirmation and three prices;
// then the week's figures and ENTER at the chart, which saves the list.
void EnterWeek(Session& s, const std::string& typed) {
  s.Keys({"1", "2", "1", ENTER, typed, ENTER, ENTER, "11.25", ENTER, "12.5", ENTER, "13", ENTER});
  s.Keys(kFigures);
  s.Keys({ENTER});
}

TEST(IsoDates, ANewPeriodTypedYearFirstIsTheMonthFirstOneByteForByte) {
  const FixedToday today("2026-12-26");
  std::string saved;
  for (const std::string typed : {"12/24/26", "2026-12-24", "20261224"}) {
    SCOPED_TRACE(typed);
    // The prompt and the prices' heading as typed.
    Session shown;
    shown.WriteFile("DATA1.LIS", DecemberList());
    shown.Keys({"1", "2", "1", ENTER, typed, ENTER, ENTER});
    EXPECT_FALSE(shown.Run());
    EXPECT_TRUE(ScreenShows(shown, 1, 3,
                            R"(
                        ENTERING NEW PRICES FOR )" +
                                typed + R"(
                      PRESS <ENTER> TO SKIP TO NEXT STOCK
                      ENTER <0> TO CORRECT PREVIOUS ENTRY
)"));

    Session s;
    s.WriteFile("DATA1.LIS", DecemberList());
    EnterWeek(s, typed);
    EXPECT_FALSE(s.Run());
    EXPECT_TRUE(s.InMainMenu()) << s.Dump();
    EXPECT_EQ(s.rs->list.PeriodCount, 4);
    EXPECT_EQ(s.rs->list.PeriodDates[4], 261224);
    if (saved.empty()) {
      saved = s.ReadFile("DATA1.LIS");
      EXPECT_NE(saved.find(" 261224 "), std::string::npos) << saved;
    } else {
      EXPECT_EQ(s.ReadFile("DATA1.LIS"), saved);
    }
  }
}

TEST(IsoDates, ThePriceDateOfAPeriodHeldOpensItsCorrection) {
  const FixedToday today("2026-12-26");
  Session s;
  s.WriteFile("DATA1.LIS", DecemberList());
  EXPECT_FALSE(s.Run({"1", "2", "1", ENTER, "2026-12-11", ENTER}));
  EXPECT_TRUE(ScreenShows(s, 1, 1, R"(
                      EDIT STOCK PRICES FOR: 2026-12-11
)"));
  EXPECT_NE(s.Row(3).find("27.50"), std::string::npos) << s.Row(3);  // period 2's price
}

TEST(IsoDates, ThePeriodDateCorrectionTakesThemAtBothPrompts) {
  const FixedToday today("2026-12-26");
  Session s(PauseScreens::kKeep);
  s.WriteFile("DATA1.LIS", DecemberList());
  EXPECT_FALSE(s.Run({"1", "1", "4", ENTER, "2026-12-11", ENTER, "2026-12-10", ENTER}));
  EXPECT_TRUE(ScreenShows(s.AtLastPause(1000), 14, 17, R"(
                                DATE: 2026-12-11

                         ENTER CORRECT DATE : 2026-12-10
                             DATE CHANGE COMPLETE
)"));
  EXPECT_TRUE(s.InMainMenu());
  EXPECT_EQ(s.rs->list.PeriodDates[2], 261210);
}

// A refused year-first date shows the notice of its month-first twin on the
// row below the answer, and nothing changes.
TEST(IsoDates, ARefusedOneShowsTheNoticeOfItsMonthFirstTwin) {
  const FixedToday today("2026-12-26");
  struct Case {
    std::vector<std::string> keys;  // after list 1 is loaded
    std::string typed;
    std::string notice;
  };
  const std::vector<Case> cases = {
      {{"2", "1", ENTER}, "2026-02-30", "INVALID DATE"},
      {{"2", "1", ENTER}, "1985-12-31", "INVALID DATE"},
      {{"2", "1", ENTER}, "2027-01-04", "DATE IS IN THE FUTURE"},
      {{"2", "1", ENTER}, "12-24-2026", "INVALID FORMAT"},
      {{"1", "4", ENTER}, "2026-13-11", "INVALID DATE"},
      {{"1", "4", ENTER, "2026-12-11", ENTER}, "2026-04-31", "INVALID DATE"},
      {{"1", "4", ENTER, "2026-12-11", ENTER}, "2084-06-20", "DATE IS IN THE FUTURE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Session s(PauseScreens::kKeep);
    s.WriteFile("DATA1.LIS", DecemberList());
    s.Keys({"1"});
    s.Keys(c.keys);
    s.Keys({c.typed, ENTER});
    EXPECT_FALSE(s.Run());
    const ScreenModel& shown = s.AtLastPause(1500);
    const NoticePlace place = FindNotice(shown, shown, c.notice);
    EXPECT_NE(place.rowAbove.find(c.typed), std::string::npos) << place.rowAbove;
    EXPECT_EQ(s.backend.bells, 1);
    EXPECT_EQ(s.rs->list.PeriodCount, 3);
    EXPECT_EQ(s.rs->list.PeriodDates[2], 261211);
  }
}

}  // namespace
}  // namespace tarvex
