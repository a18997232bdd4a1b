// The store's constant tables, the date text and the reset of the store.
#include <gtest/gtest.h>

#include "base/failure.h"
#include "run/control_transfers.h"
#include "session/list_load_save.h"
#include "session/reset_list.h"
#include "store/stock_list.h"
#include "support/sample_list.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;

TEST(StockList, ConstantTables) {
  StockList sl;
  sl.FillConstantTables();
  // DaysInMonth is indexed by the month number itself, so entry 0 is a filler. February has 29
  // days whatever the year, as the table knows no leap years.
  const float days[13] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int m = 0; m <= 12; ++m) EXPECT_EQ(sl.DaysInMonth[m], days[m]) << m;
  const char* letters[6] = {"", "E", "D", "C", "B", "A"};
  for (int t = 0; t <= 5; ++t) EXPECT_EQ(sl.TimelinessLetters[t], letters[t]) << t;
  const char* words[3][3] = {{"CONS A BUY", "CONS A SELL", "SELL"},
                             {"BUY", "HOLD/WAIT", "SELL"},
                             {"BUY", "CONS A BUY", "CONS A SELL"}};
  // ActionWords counts from 1 and the local table from 0, hence the minus ones: ActionWords[2][3]
  // is compared with words[1][2], "SELL". Row 0 and column 0 must stay blank.
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(sl.ActionWords[i][j], words[i - 1][j - 1]) << i << j;
    EXPECT_EQ(sl.ActionWords[i][0], "");
    EXPECT_EQ(sl.ActionWords[0][i], "");
  }
}

// A date is a number in the form YYMMDD and its text puts the month first: 860105 becomes
// 01/05/86, with the zeros of month and day kept.
TEST(StockList, DateText) {
  const struct {
    double date;
    const char* text;
  } cases[] = {
      {880620, "06/20/88"},
      {881231, "12/31/88"},
      {860105, "01/05/86"},
      {0, "/ 0/0"},  // an undated period
  };
  for (const auto& c : cases) EXPECT_EQ(DateText(c.date), c.text) << c.date;
}

TEST(ResetList, EmptiesTheListButKeepsListNumberAndIndicators) {
  Session s;
  StockList& sl = s.rs->list;
  FillRichList(sl, 12, 20);
  sl.CurrentList = 2;
  for (int k = 1; k <= 20; ++k) sl.IndicatorHistory[k] = static_cast<float>(k % 5);
  // Copies, because sl refers to the very store that the reset changes; comparing it with itself
  // afterwards would prove nothing.
  const auto history = sl.IndicatorHistory;
  const auto state = sl.IndicatorState;
  // The action texts lie in the analysis, outside the list, and the reset has to blank them as
  // well.
  s.rs->analysis.ActionText[3] = "BUY";

  EXPECT_THROW(ResetList(*s.rs), ToMainMenu);

  EXPECT_EQ(sl.StockCount, 0);
  EXPECT_EQ(sl.PeriodCount, 0);
  // Goes through all 30 slots and 52 periods, whatever was filled, so that no leftover outlives a
  // count of 0.
  for (int slot = 1; slot <= 30; ++slot) {
    EXPECT_EQ(sl.StockNames[slot], "");
    EXPECT_EQ(s.rs->analysis.ActionText[slot], "");
    EXPECT_EQ(sl.EpsRank[slot], 0);
    EXPECT_EQ(sl.Timeliness[slot], 0);
    for (int p = 1; p <= 52; ++p) EXPECT_EQ(sl.PriceTable[slot][p], 0);
  }
  for (int p = 1; p <= 52; ++p) EXPECT_EQ(sl.PeriodDates[p], 0);
  EXPECT_EQ(sl.CurrentList, 2);
  EXPECT_EQ(sl.IndicatorHistory, history);
  EXPECT_EQ(sl.IndicatorState, state);

  // A later save writes an empty list with the old indicator history.
  EXPECT_THROW(WriteList(*s.rs), ToMainMenu);
  const std::string file = s.ReadFile("DATA2.LIS");
  EXPECT_EQ(file.substr(0, 12), "++\r\n 0  1 \r\n");
  const std::string last = " 1 , 1234.5 , 0 , 3 , 1.25 , 20 \r\n";
  EXPECT_EQ(file.substr(file.size() - last.size()), last);
}

// The exception leaves ResetList even with AllListsMode set, and the list is already emptied when
// it is thrown.
TEST(ResetList, NeverReturnsEvenInAMultiListRun) {
  Session s;
  s.rs->list.AllListsMode = true;
  s.rs->list.StockCount = 4;
  EXPECT_THROW(ResetList(*s.rs), ToMainMenu);
  EXPECT_EQ(s.rs->list.StockCount, 0);
}

}  // namespace
}  // namespace tarvex
