// The weekly price entry: the date prompt, the confirmation, the place of
// the new period among the others and the typing of one price per stock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/conversions.h"
#include "prices/new_period.h"
#include "support/fixed_today.h"
#include "support/maintenance_bench.h"
#include "support/notice_place.h"
#include "support/price_fixture.h"
#include "support/screen_picture.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;

// Main-menu choice 2, then 1 at the sub-menu: the date prompt follows.
const std::vector<std::string> kToDatePrompt = {"1", "2", "1", ENTER};

std::vector<std::string> Script(std::vector<std::string> keys) {
  std::vector<std::string> all = kToDatePrompt;
  all.insert(all.end(), keys.begin(), keys.end());
  return all;
}

// Loads list 1, goes to the date prompt, then types `keys`.
bool Visit(Session& s, const std::vector<std::string>& keys) {
  s.Keys(Script(keys));
  return s.Run();
}

bool ShowsMainMenu(const Session& s) {
  return s.Dump().find("[TARVEX MAIN MENU]") != std::string::npos;
}

bool ShowsSubMenu(const Session& s) {
  return s.Text(1, 30, 19) == "UPDATE STOCK PRICES" &&
         s.Text(16, 29, 22) == "ENTER DESIRED NUMBER: ";
}

// ---- where the new period goes ------------------------------------------------

struct Placement {
  const char* what;
  int periods;       // periods of the list before the entry
  const char* date;  // typed
  float dateNumber;
  int k;  // the new period
};

// Which period of the list before the entry period p holds now.
int SourceOf(const Placement& c, int p) {
  if (c.periods == 52) return p < c.k ? p + 1 : p;
  return p < c.k ? p : p - 1;
}

TEST(NewPeriod, IsPlacedInDateOrder) {
  const Placement cases[] = {
      {"after all ten", 10, "3/1/87", 870301, 11},
      {"between 3 and 4", 10, "1/13/87", 870113, 4},
      {"before all", 10, "12/31/86", 861231, 1},
      {"four-digit year", 10, "2/2/1987", 870202, 7},
      {"2026 after the 1980s", 10, "12/18/26", 261218, 11},
      {"2026 typed with four digits", 10, "12/18/2026", 261218, 11},
      {"full list, 2000 after all", 52, "1/7/2000", 107, 52},
      {"full list, after all", 52, "12/1/87", 871201, 52},
      {"full list, between 1 and 2", 52, "1/3/87", 870103, 1},
  };
  for (const Placement& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    s.WriteFile("DATA1.LIS", FixtureFile(3, c.periods));
    Visit(s, {c.date, ENTER, ENTER, "7", ENTER, "8.25", ENTER, "9", ENTER});
    const StockList& sl = s.rs->list;

    const int count = std::min(c.periods + 1, 52);
    ASSERT_EQ(sl.PeriodCount, count);
    EXPECT_EQ(sl.PeriodDates[c.k], c.dateNumber);
    EXPECT_EQ(sl.PriceTable[1][c.k], 7);
    EXPECT_EQ(sl.PriceTable[2][c.k], 8.25f);
    EXPECT_EQ(sl.PriceTable[3][c.k], 9);
    for (int p = 1; p <= count; ++p) {
      if (p == c.k) continue;
      const int from = SourceOf(c, p);
      EXPECT_EQ(sl.PeriodDates[p], FixtureDate(from)) << "period " << p;
      for (int st = 1; st <= 3; ++st) {
        EXPECT_EQ(sl.PriceTable[st][p], FixturePrice(st, from))
            << "stock " << st << " period " << p;
      }
    }
    EXPECT_FALSE(s.rs->PricesChanged);
  }
}

TEST(NewPeriod, DateTooEarlyForAFullListChangesNothing) {
  Session b(PauseScreens::kKeep);
  b.WriteFile("DATA1.LIS", FixtureFile(3, 52));
  b.Keys(Script({"12/31/86", ENTER, "y", ENTER}));
  b.Run();

  StockList expected;
  FillFixture(expected, 3, 52);
  EXPECT_EQ(b.rs->list.PeriodDates, expected.PeriodDates);
  EXPECT_EQ(b.rs->list.PriceTable[1], expected.PriceTable[1]);
  EXPECT_EQ(b.rs->list.PeriodCount, 52);
  // The notice for its pause, then the sub-menu again, waiting for a choice.
  ASSERT_EQ(b.backend.pauses.back(), 1500);
  EXPECT_EQ(Session::Text(b.backend.pauseScreens.back(), 8, 20, 41),
            "DATE TOO EARLY; WOULD DESTROY LATEST DATA");
  EXPECT_EQ(b.Text(1, 30, 19), "UPDATE STOCK PRICES");
  EXPECT_EQ(b.Text(16, 29, 22), "ENTER DESIRED NUMBER: ");
}

TEST(NewPeriod, OnlyDatedAfterAnUndatedPeriod) {
  Session s;
  StockList sl;
  FillFixture(sl, 2, 1);
  sl.PeriodDates[1] = 0;
  s.WriteFile("DATA1.LIS", SavedBytes(sl));
  Visit(s, {"3/1/87", ENTER, ENTER, "5", ENTER, "6", ENTER});
  EXPECT_EQ(s.rs->list.PeriodCount, 2);
  EXPECT_EQ(s.rs->list.PeriodDates[1], 0);
  EXPECT_EQ(s.rs->list.PeriodDates[2], 870301);
  EXPECT_EQ(s.rs->list.PriceTable[1][1], FixturePrice(1, 1));
  EXPECT_EQ(s.rs->list.PriceTable[1][2], 5);
  EXPECT_EQ(s.rs->list.PriceTable[2][2], 6);
}

TEST(NewPeriod, SameDateAsAPeriodWithoutPricesComesBeforeIt) {
  Session s;
  StockList sl;
  FillFixture(sl, 2, 10);
  for (int st = 1; st <= 2; ++st) sl.PriceTable[st][4] = 0;
  s.WriteFile("DATA1.LIS", SavedBytes(sl));
  Visit(s, {FixtureDateText(4), ENTER, ENTER, "5", ENTER, "6", ENTER});
  const StockList& got = s.rs->list;
  EXPECT_EQ(got.PeriodCount, 11);
  EXPECT_EQ(got.PeriodDates[4], FixtureDate(4));
  EXPECT_EQ(got.PeriodDates[5], FixtureDate(4));
  EXPECT_EQ(got.PriceTable[1][4], 5);
  EXPECT_EQ(got.PriceTable[1][5], 0);  // the old period, still without prices
  EXPECT_EQ(got.PriceTable[1][6], FixturePrice(1, 5));
}

// ---- prices kept, typed, corrected ----------------------------------------------

TEST(NewPeriod, SkippedStocksKeepTheirSlotsPrice) {
  struct Case {
    const char* what;
    int periods;
    const char* date;
    int k;
    float kept;  // stock 2's price in the new period
  } cases[] = {
      {"inserted: the price of the period that now follows", 10, "1/13/87", 4, FixturePrice(2, 4)},
      {"full list: the price of the period that now precedes", 52, "12/1/87", 52,
       FixturePrice(2, 52)},
      {"appended: the empty slot", 10, "3/1/87", 11, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    s.WriteFile("DATA1.LIS", FixtureFile(3, c.periods));
    Visit(s, {c.date, ENTER, ENTER, "7", ENTER, ENTER, "9", ENTER});
    EXPECT_EQ(s.rs->list.PriceTable[1][c.k], 7);
    EXPECT_EQ(s.rs->list.PriceTable[2][c.k], c.kept);
    EXPECT_EQ(s.rs->list.PriceTable[3][c.k], 9);
  }
}

TEST(NewPeriod, AnswersAreReadAsNumbersAndNegativesStoredAsZero) {
  struct Case {
    const char* answer;
    float price;
  } cases[] = {{"00", 0},           {"0.0", 0},        {"-5", 0}, {"12.5abc", 12.5f},
               {"1234.5", 1234.5f}, {"  7.25", 7.25f}, {"-0", 0}};
  Session s;
  const int n = static_cast<int>(std::size(cases));
  s.WriteFile("DATA1.LIS", FixtureFile(n, 10));
  std::vector<std::string> keys = Script({"3/1/87", ENTER, ENTER});
  for (const Case& c : cases) {
    keys.push_back(c.answer);
    keys.push_back(ENTER);
  }
  s.Keys(keys);
  s.Run();
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(cases[i].answer);
    const float got = s.rs->list.PriceTable[i + 1][11];
    EXPECT_EQ(got, cases[i].price);
    EXPECT_FALSE(std::signbit(got));
  }

  // A price of 1000 or more goes through the list file unchanged.
  const std::string saved = SaveNow(s);
  Session t;
  t.WriteFile("DATA1.LIS", saved);
  t.Run({"1"});
  EXPECT_EQ(t.rs->list.PriceTable[5][11], 1234.5f);
  EXPECT_EQ(t.rs->list.PriceTable[4][11], 12.5f);
}

TEST(NewPeriod, ZeroGoesBackOneStockAndAtTheFirstAsksItAgain) {
  Session s;
  s.WriteFile("DATA1.LIS", FixtureFile(3, 10));
  // The script ends at the third stock's prompt, so the entry screen stays.
  Visit(s, {"3/1/87", ENTER, ENTER, "0", ENTER, "5", ENTER, "0", ENTER, "4", ENTER, "6", ENTER});
  EXPECT_TRUE(ScreenShows(s, 1, 10, R"(
                        ENTERING NEW PRICES FOR 3/1/87
                      PRESS <ENTER> TO SKIP TO NEXT STOCK
                      ENTER <0> TO CORRECT PREVIOUS ENTRY

                             ALPHA-ABC: 0
                             ALPHA-ABC: 5
                             BRAVO INC-BCD: 0
                             ALPHA-ABC: 4
                             BRAVO INC-BCD: 6
                             CHARLIE(N):
)"));
  EXPECT_EQ(s.rs->list.PriceTable[1][11], 4);
  EXPECT_EQ(s.rs->list.PriceTable[2][11], 6);
  EXPECT_EQ(s.rs->con.CursorColumn(), 42);
  EXPECT_TRUE(s.rs->con.Screen().cursorVisible);
}

TEST(NewPeriod, ManyStocksScrollOnePromptPerRow) {
  Session s;
  s.WriteFile("DATA1.LIS", FixtureFile(25, 3));
  std::vector<std::string> keys = Script({"3/1/87", ENTER, ENTER});
  for (int i = 1; i <= 24; ++i) keys.push_back(ENTER);
  s.Keys(keys);
  s.Run();  // waits at stock 25
  EXPECT_TRUE(ScreenShows(s, 23, 24, R"(
                             STOCK 24-XYZ:
                             STOCK 25-XYZ:
)"));
}

// ---- the confirmation -------------------------------------------------------------

TEST(NewPeriod, OnlyNGoesBackFromTheConfirmation) {
  struct Case {
    const char* answer;
    bool goesOn;
  } cases[] = {{"y", true}, {"YES", true}, {"x", true}, {"", true}, {"N", false}, {"n", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    Session s;
    s.WriteFile("DATA1.LIS", FixtureFile(3, 10));
    Visit(s, {"3/1/87", ENTER, c.answer, ENTER});
    if (c.goesOn) {
      EXPECT_EQ(s.Text(1, 25, 30), "ENTERING NEW PRICES FOR 3/1/87");
      EXPECT_EQ(s.rs->list.PeriodCount, 11);
    } else {
      EXPECT_TRUE(ShowsSubMenu(s)) << s.Dump();
      EXPECT_EQ(s.rs->list.PeriodCount, 10);
      EXPECT_EQ(s.rs->list.PeriodDates[11], 0);
    }
  }
}

TEST(NewPeriod, ConfirmationScreen) {
  Session s;
  s.WriteFile("DATA1.LIS", FixtureFile(3, 10));
  Visit(s, {"3/1/87", ENTER, "Y"});
  EXPECT_TRUE(ScreenShows(s, 6, 10, R"(
                      CONFIRM: NEW PRICE DATA (Y/N)? ? Y



                                 DATE: 3/1/87
)"));
  EXPECT_TRUE(s.rs->con.Screen().cursorVisible);
}

// ---- the date prompt ------------------------------------------------------------

TEST(PriceDate, PromptScreen) {
  Session s;
  s.WriteFile("DATA1.LIS", FixtureFile(3, 10));
  Visit(s, {});
  EXPECT_TRUE(ScreenShows(s, 1, 10, R"(
            ENTER DATE OF PRICES:  MONTH/DAY/YEAR (i.e. 6/20/84)
              Press <ENTER> only to keep the last date entered







                                 DATE:
)"));
  EXPECT_EQ(s.rs->con.CursorRow(), 10);
  EXPECT_EQ(s.rs->con.CursorColumn(), 40);
  EXPECT_TRUE(s.rs->con.Screen().cursorVisible);
}

TEST(PriceDate, EnterAloneWithoutAnEarlierDateGoesToTheMainMenu) {
  Session s;
  s.WriteFile("DATA1.LIS", FixtureFile(3, 10));
  Visit(s, {ENTER});
  EXPECT_TRUE(ShowsMainMenu(s)) << s.Dump();
  EXPECT_EQ(s.rs->LastDateText, "");
  EXPECT_EQ(s.rs->list.PeriodCount, 10);
}

TEST(PriceDate, EnterAloneReusesTheLastDateTyped) {
  // A date typed at the period-date correction counts too: it is the same
  // run-long text.
  Session s;
  s.WriteFile("DATA1.LIS", FixtureFile(3, 10));
  s.rs->LastDateText = "3/1/87";
  Visit(s, {ENTER, ENTER});
  EXPECT_EQ(s.Text(1, 25, 30), "ENTERING NEW PRICES FOR 3/1/87");
  EXPECT_EQ(s.rs->list.PeriodDates[11], 870301);

  // In one run: the second visit's ENTER names the period just made, which
  // now holds prices, so its edit screen opens.
  Session t;
  t.WriteFile("DATA1.LIS", FixtureFile(3, 10));
  t.rs->IndicatorUpdateDone = true;
  Visit(t, {"3/1/87", ENTER, ENTER, "5", ENTER, "6", ENTER, "7", ENTER, "2", "1", ENTER, ENTER});
  EXPECT_TRUE(ScreenShows(t, 1, 1, R"(
                      EDIT STOCK PRICES FOR: 3/1/87
)"));
  EXPECT_EQ(t.rs->list.PeriodCount, 11);
}

TEST(PriceDate, RefusedDateGoesBackToTheSubMenuAndStoresNothing) {
  struct Case {
    const char* date;
    const char* notice;
  } cases[] = {{"6-20-86", "INVALID FORMAT"},
               {"6/20", "INVALID FORMAT"},
               {"4/31/86", "INVALID DATE"},
               {"13/1/86", "INVALID DATE"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    Session s;
    s.WriteFile("DATA1.LIS", FixtureFile(3, 10));
    const int bells = s.backend.bells;
    Visit(s, {c.date, ENTER});
    EXPECT_EQ(s.backend.bells, bells + 1);
    EXPECT_EQ(s.backend.pauses.back(), 1500);
    EXPECT_TRUE(ShowsSubMenu(s)) << s.Dump();
    EXPECT_EQ(s.rs->LastDateText, c.date);  // kept as typed
    EXPECT_EQ(s.rs->list.PeriodCount, 10);
  }

  // Not a trap: from the sub-menu a good date still goes through, and
  // ENTER alone there would offer the refused text again.
  Session s;
  s.WriteFile("DATA1.LIS", FixtureFile(3, 10));
  Visit(s, {"6-20-86", ENTER, "1", ENTER, ENTER, "1", ENTER, "3/1/87", ENTER, ENTER});
  EXPECT_EQ(s.Text(1, 25, 30), "ENTERING NEW PRICES FOR 3/1/87");
  EXPECT_EQ(s.rs->LastDateText, "3/1/87");
}

TEST(PriceDate, AcceptedDateClearsPricesChanged) {
  // A failure earlier in the visit may have set it; the weekly entry of a
  // new period itself never does.
  Session s;
  s.WriteFile("DATA1.LIS", FixtureFile(2, 10));
  Visit(s, {"3/1/87", ENTER, ENTER, "1", ENTER, "2", ENTER});
  EXPECT_FALSE(s.rs->PricesChanged);
}

// ---- the whole week -----------------------------------------------------------------

TEST(NewPeriod, WeeklyEntryIsSavedWithTheNewPeriod) {
  Session s;
  // A line before the marker is dropped by a save, so the file shows one.
  s.WriteFile("DATA1.LIS", "NOT SAVED AGAIN\r\n" + FixtureFile(3, 10));
  // The indicator update was visited earlier in the run: it saves at once.
  s.rs->IndicatorUpdateDone = true;
  Visit(s, {"3/1/87", ENTER, ENTER, "11.25", ENTER, "12.5", ENTER, "13", ENTER});
  EXPECT_TRUE(ShowsMainMenu(s)) << s.Dump();

  StockList expected;
  FillFixture(expected, 3, 11);
  expected.PeriodDates[11] = 870301;
  expected.PriceTable[1][11] = 11.25f;
  expected.PriceTable[2][11] = 12.5f;
  expected.PriceTable[3][11] = 13;
  // Saved by the indicator update that the entry handed over to.
  EXPECT_EQ(s.ReadFile("DATA1.LIS"), SavedBytes(expected));
}

}  // namespace
}  // namespace tarvex

namespace tarvex {
namespace {

using namespace tarvex::testing;

// The prompt's own example, 6/20/84, is 20 June 2084: as a new period's
// date it is refused where INVALID DATE shows, and erased over its length.
TEST(PriceDate, ADateMoreThanAWeekAheadIsRefusedWhereInvalidDateShows) {
  const FixedToday today("2027-01-02");
  const auto enter = [](const char* date, const char* notice, PriceEntryEnd* end) {
    Session s(PauseScreens::kKeep);
    FillFixture(s.rs->list, 3, 10);
    s.rs->list.CurrentList = 1;
    s.Keys({date, ENTER});
    *end = EnterPriceDate(*s.rs);
    EXPECT_EQ(s.rs->list.PeriodCount, 10);
    return FindNotice(s.AtLastPause(1500), s.rs->con.Screen(), notice);
  };
  PriceEntryEnd end = PriceEntryEnd::Done;
  const NoticePlace invalid = enter("4/31/86", "INVALID DATE", &end);
  for (const char* date : {"6/20/84", "1/10/2027"}) {
    SCOPED_TRACE(date);
    const NoticePlace future = enter(date, "DATE IS IN THE FUTURE", &end);
    EXPECT_EQ(end, PriceEntryEnd::BackToSubMenu);
    EXPECT_EQ(future.row, invalid.row);
    EXPECT_EQ(future.column, invalid.column);
    EXPECT_EQ(future.after, std::string(21, ' '));
    EXPECT_EQ(future.rowAbove.find(date), std::string::npos) << future.rowAbove;
  }
}

}  // namespace
}  // namespace tarvex
