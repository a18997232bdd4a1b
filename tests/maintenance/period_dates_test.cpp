// Correcting the date of a price period (edit-menu item 4): finding the
// period, the two date prompts, refused dates, and that nothing is saved
// until another function saves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/conversions.h"
#include "maintenance/period_dates.h"
#include "support/fixed_today.h"
#include "support/maintenance_bench.h"
#include "support/notice_place.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;

// Two stocks over periods dated `dates` (YYMMDD), behind text a save drops.
std::string ListDated(const std::vector<float>& dates) {
  // Prices encode where they belong: in period p ALPHA costs p and BRAVO 100 + p, so period 3
  // holds 3 and 103. The mark in front makes an untouched file differ from a saved one, which the
  // comparisons with ReadFile rely on.
  return kUnsavedMark + ListBytes([&](StockList& sl) {
           sl.StockCount = 2;
           sl.StockNames[1] = "ALPHA";
           sl.StockNames[2] = "BRAVO";
           sl.PeriodCount = static_cast<float>(dates.size());
           // The list's arrays count from 1 and the vector from 0, hence p - 1. With no dates the
           // loop does nothing and the period count stays 0.
           for (std::size_t p = 1; p <= dates.size(); ++p) {
             sl.PeriodDates[p] = dates[p - 1];
             sl.PriceTable[1][p] = static_cast<float>(p);
             sl.PriceTable[2][p] = static_cast<float>(100 + p);
           }
         });
}

// Periods 1..4; the date of period 2 comes again in period 4.
const std::vector<float> kDates = {880613, 880620, 880627, 880620};

// Copies slots 1 to the period count into a vector counted from 0, so that a whole list compares
// with one expected vector. The count is kept as a float and is rounded before it bounds the loop.
std::vector<float> DatesOf(const StockList& sl) {
  std::vector<float> out;
  for (int p = 1; p <= RoundToWhole(sl.PeriodCount); ++p) out.push_back(sl.PeriodDates[p]);
  return out;
}

std::string Spaces(int n) { return std::string(n, ' '); }

// Two sessions, because each script stops at a different prompt: the first before the date to look
// up, the second before its correction.
TEST(EditDates, Prompts) {
  Session s(PauseScreens::kKeep);
  s.WriteFile("DATA1.LIS", ListDated(kDates));
  EXPECT_FALSE(s.Run({"1", "1", "4", ENTER}));
  EXPECT_EQ(s.Row(13), Spaces(16) + "Enter date to be corrected in MM/DD/YY format");
  EXPECT_EQ(s.Row(14), Spaces(32) + "DATE:");
  EXPECT_EQ(s.rs->con.CursorRow(), 14);
  // The prompt fills columns 33 to 37; one blank follows, so the answer starts in column 39.
  EXPECT_EQ(s.rs->con.CursorColumn(), 39);

  Session t(PauseScreens::kKeep);
  t.WriteFile("DATA1.LIS", ListDated(kDates));
  EXPECT_FALSE(t.Run({"1", "1", "4", ENTER, "6/20/88", ENTER}));
  EXPECT_EQ(t.Row(14), Spaces(32) + "DATE: 6/20/88");
  EXPECT_EQ(t.Row(16), Spaces(25) + "ENTER CORRECT DATE :");
  EXPECT_EQ(t.rs->con.CursorRow(), 16);
  // 25 blanks and the 20 characters of the prompt end in column 45; after one blank the answer
  // starts in column 47.
  EXPECT_EQ(t.rs->con.CursorColumn(), 47);
}

// The search runs from period 1 and stops at the first match: 6/20/88 becomes 880620, found in
// period 2, so period 4 with the same date is left alone.
TEST(EditDates, TheFirstPeriodWithTheDateIsChanged) {
  struct Case {
    std::string typed;
    std::string corrected;
    std::vector<float> dates;  // afterwards
  };
  // Dates are held as the number YYMMDD, so leading zeros vanish: 1/7/2000 is 000107, stored as
  // 107. The century typed with four digits is not stored.
  const std::vector<Case> cases = {
      {"6/20/88", "6/21/88", {880613, 880621, 880627, 880620}},  // the later twin stays
      {"06/20/88", "06/22/88", {880613, 880622, 880627, 880620}},
      {"6/20/1988", "1/7/2000", {880613, 107, 880627, 880620}},   // four-digit years
      {"6/13/88", "12/31/87", {871231, 880620, 880627, 880620}},  // order is not checked
      {"6/27/88", "6/13/88", {880613, 880620, 880613, 880620}},   // nor other periods' dates
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.typed + " -> " + k.corrected);
    Session s(PauseScreens::kKeep);
    const std::string file = ListDated(kDates);
    s.WriteFile("DATA1.LIS", file);
    EXPECT_FALSE(s.Run({"1", "1", "4", ENTER, k.typed, ENTER, k.corrected, ENTER}));
    // The message has to be read from the screen as it stood during the pause, since the main menu
    // has replaced it by the end of the run.
    const ScreenModel& shown = s.AtLastPause(1000);
    EXPECT_EQ(Session::Text(shown, 17, 30, 20), "DATE CHANGE COMPLETE");
    EXPECT_EQ(s.Pauses(), std::vector<int>{1000});
    EXPECT_EQ(s.backend.bells, 0);
    EXPECT_TRUE(s.InMainMenu());
    EXPECT_EQ(DatesOf(s.rs->list), k.dates);
    // The text kept is the date looked up, exactly as typed ("06/20/88" keeps its zero), not the
    // corrected one.
    EXPECT_EQ(s.rs->LastDateText, k.typed);
    EXPECT_EQ(s.rs->list.PriceTable[1][2], 2) << "prices stay";
    // Not saved.
    EXPECT_EQ(s.ReadFile("DATA1.LIS"), file);
  }
}

TEST(EditDates, ADateNoPeriodCarriesIsNotFound) {
  std::vector<float> full;
  // Gives 52 different dates: p = 1 to 27 are 870102 to 870128, and p = 28 to 52 are 870201 to
  // 870225. None is 880620, so the search runs through the whole list without a match.
  for (int p = 1; p <= 52; ++p)
    full.push_back(static_cast<float>(870100 + p % 28 + 1 + (p / 28) * 100));
  struct Case {
    std::vector<float> dates;
    std::string typed;
  };
  // 6/20/87 has the day and month of period 2 but another year, so a match needs all three parts.
  const std::vector<Case> cases = {
      {kDates, "6/30/88"}, {kDates, "6/20/1987"}, {kDates, "6/20/87"},
      {full, "6/20/88"},   {{}, "6/20/88"},  // a list without periods
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.typed + " in " + std::to_string(k.dates.size()) + " periods");
    Session s(PauseScreens::kKeep);
    const std::string file = ListDated(k.dates);
    s.WriteFile("DATA1.LIS", file);
    EXPECT_FALSE(s.Run({"1", "1", "4", ENTER, k.typed, ENTER}));
    const ScreenModel& shown = s.AtLastPause(1000);
    EXPECT_EQ(Session::Text(shown, 17, 33, 14), "DATE NOT FOUND");
    EXPECT_EQ(Session::Text(shown, 16, 1, 80), Spaces(80)) << "no second prompt";
    EXPECT_EQ(s.backend.bells, 1);
    EXPECT_TRUE(s.InMainMenu());
    // The typed text is remembered even though the search failed.
    EXPECT_EQ(s.rs->LastDateText, k.typed);
    StockList before;
    // Must hold before the comparison below, which would otherwise measure the dates against a
    // list that was not loaded.
    ASSERT_TRUE(TryLoad(file, before));
    EXPECT_EQ(DatesOf(s.rs->list), DatesOf(before));
    EXPECT_EQ(s.ReadFile("DATA1.LIS"), file);
  }
}

TEST(EditDates, ARefusedDateShowsItsNoticeThenTheMainMenu) {
  struct Case {
    std::vector<std::string> keys;  // after opening item 4
    int noticeRow;
    std::string notice;
  };
  // The notice stands one row below the prompt it answers: row 15 for the prompt on row 14, row 17
  // for the one on row 16. A three-digit year such as 198 passes as a format and fails as a date.
  const std::vector<Case> cases = {
      {{"6-20-88", ENTER}, 15, "INVALID FORMAT"},
      {{ENTER}, 15, "INVALID FORMAT"},
      {{"13/01/88", ENTER}, 15, "INVALID DATE"},
      {{"2/30/88", ENTER}, 15, "INVALID DATE"},
      {{"6/20/2088", ENTER}, 15, "INVALID DATE"},  // outside the date window
      {{"6/20/198", ENTER}, 15, "INVALID DATE"},
      {{"6/20/88", ENTER, "1/7/1900", ENTER}, 17, "INVALID DATE"},
      {{"6/20/88", ENTER, "6/31/88", ENTER}, 17, "INVALID DATE"},
      {{"6/20/88", ENTER, "620", ENTER}, 17, "INVALID FORMAT"},
      {{"6/20/88", ENTER, ENTER}, 17, "INVALID FORMAT"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE("first answer " + k.keys[0]);
    Session s(PauseScreens::kKeep);
    const std::string file = ListDated(kDates);
    s.WriteFile("DATA1.LIS", file);
    s.Keys({"1", "1", "4", ENTER});
    for (const std::string& key : k.keys) s.Keys({key});
    EXPECT_FALSE(s.Run({}));
    const ScreenModel& shown = s.AtLastPause(1500);
    EXPECT_NE(shown.RowText(k.noticeRow).find(k.notice), std::string::npos)
        << shown.RowText(k.noticeRow);
    // The refusal pauses 1500; a 1000 in this list would mean that the search or the change had
    // gone on to report a result.
    EXPECT_EQ(s.Pauses(), std::vector<int>{1500}) << "no result pause";
    EXPECT_TRUE(s.InMainMenu());
    EXPECT_EQ(DatesOf(s.rs->list), kDates);
    // Holds the first answer whichever prompt refused, and is empty when that answer was just
    // ENTER.
    EXPECT_EQ(s.rs->LastDateText, k.keys[0] == ENTER ? "" : k.keys[0]);
    EXPECT_EQ(s.ReadFile("DATA1.LIS"), file);
  }
}

TEST(EditDates, ARefusedDateIsErasedFromWhereTheAnswerBegins) {
  // Item 4 on its own, so that the screen is seen as the notice left it.
  struct Case {
    std::vector<std::string> keys;
    int answerRow;
    int replyColumn;
  };
  const std::vector<Case> cases = {
      {{"6/32/88", ENTER}, 14, 39},
      {{"6/20/88", ENTER, "6/31/88", ENTER}, 16, 47},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE("answer row " + std::to_string(k.answerRow));
    Session s(PauseScreens::kKeep);
    StockList& sl = s.rs->list;
    sl.PeriodCount = 2;
    sl.PeriodDates[1] = 880620;
    sl.PeriodDates[2] = 880627;
    // The keys are queued before the call because EditPeriodDates reads them while it runs.
    for (const std::string& key : k.keys) s.Keys({key});
    s.rs->con.ClearScreen();
    EditPeriodDates(*s.rs);
    const std::string row = s.rs->con.Screen().RowText(k.answerRow);
    // The colon left of the reply column shows that the prompt itself survives the erasing.
    EXPECT_NE(row.substr(0, k.replyColumn - 1).find(':'), std::string::npos) << row;
    // From the reply column to column 80 there are 81 - replyColumn cells: 42 for column 39.
    EXPECT_EQ(row.substr(k.replyColumn - 1), Spaces(81 - k.replyColumn)) << row;
    EXPECT_EQ(s.Row(k.answerRow + 1), "") << "the notice is gone";
    EXPECT_EQ(sl.PeriodDates[1], 880620);
    EXPECT_EQ(sl.PeriodDates[2], 880627);
  }
}

TEST(EditDates, TheCorrectedDateIsSavedByTheNextSave) {
  Session s(PauseScreens::kKeep);
  s.WriteFile("DATA1.LIS", ListDated(kDates));
  // Correct a date, then run the EPS entry with ENTER throughout: it saves.
  EXPECT_FALSE(s.Run(
      {"1", "1", "4", ENTER, "6/27/88", ENTER, "7/1/88", ENTER, "9", ENTER, ENTER, ENTER, ENTER}));
  EXPECT_TRUE(s.InMainMenu());
  const StockList back = Loaded(s.ReadFile("DATA1.LIS"));
  // 6/27/88 was period 3, which now reads 880701.
  EXPECT_EQ(DatesOf(back), (std::vector<float>{880613, 880620, 880701, 880620}));
  EXPECT_EQ(back.PriceTable[2][3], 103);
}

}  // namespace
}  // namespace tarvex

namespace tarvex {
namespace {

using namespace tarvex::testing;

// The corrected date may not lie more than a week after today; the date
// looked up may (a period of 2084 is found, to be corrected).
TEST(EditDates, ANewDateInTheFutureIsRefusedWhereInvalidDateShows) {
  // Pins the limit: a week after 2027-01-02 is 2027-01-09, so 1/9/27 is accepted and 1/10/27
  // refused, whatever day the test runs.
  const FixedToday today("2027-01-02");
  // Runs the item in a fresh session, hands back the date of period 2 through `result` and returns
  // where the notice stood.
  const auto correct = [](const char* newDate, const char* notice, float* result) {
    Session s(PauseScreens::kKeep);
    StockList& sl = s.rs->list;
    sl.PeriodCount = 2;
    sl.PeriodDates[1] = 880620;
    sl.PeriodDates[2] = 840620;
    s.Keys({"6/20/84", ENTER, newDate, ENTER});
    s.rs->con.ClearScreen();
    EditPeriodDates(*s.rs);
    *result = sl.PeriodDates[2];
    // An accepted date has no 1500 pause to look up, so this returns first.
    if (!notice) return NoticePlace{};
    return FindNotice(s.AtLastPause(1500), s.rs->con.Screen(), notice);
  };
  float date = 0;
  // Serves as the reference place for the notice about the future. Each call overwrites `date`, so
  // the check below sees the value left by the second one.
  const NoticePlace invalid = correct("6/31/88", "INVALID DATE", &date);
  const NoticePlace future = correct("1/10/27", "DATE IS IN THE FUTURE", &date);
  EXPECT_EQ(date, 840620);
  EXPECT_EQ(future.row, invalid.row);
  EXPECT_EQ(future.column, invalid.column);
  // As many blanks as "DATE IS IN THE FUTURE" has characters: the notice is wiped in full.
  EXPECT_EQ(future.after, std::string(21, ' '));
  EXPECT_EQ(future.rowAbove.find("1/10/27"), std::string::npos) << future.rowAbove;
  // A week after today is still a date.
  correct("1/9/27", nullptr, &date);
  EXPECT_EQ(date, 270109);
}

}  // namespace
}  // namespace tarvex
