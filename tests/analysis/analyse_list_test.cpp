// The analysis screen's run over a list: the heading, the progress line,
// every stock's results, results kept per slot between runs, and the
// no-prices notice.
#include "analysis/analyse_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/control_transfers.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;

std::vector<float> Repeat(int n, float price) { return std::vector<float>(n, price); }

std::vector<float> Join(std::initializer_list<std::vector<float>> parts) {
  std::vector<float> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

void FillStock(StockList& sl, int slot, const std::vector<float>& prices, float eps, float t) {
  for (std::size_t p = 0; p < prices.size(); ++p) sl.PriceTable[slot][p + 1] = prices[p];
  sl.EpsRank[slot] = eps;
  sl.Timeliness[slot] = t;
}

TEST(AnalyseList, HeadingProgressLineAndResultsOfEveryStock) {
  Session s;
  StockList& sl = s.rs->list;
  sl.FillConstantTables();
  sl.StockCount = 12;
  sl.PeriodCount = 12;
  for (int slot = 1; slot <= 12; ++slot) FillStock(sl, slot, Repeat(12, 20), 70, 3);
  FillStock(sl, 5, Join({Repeat(5, 40), Repeat(7, 20)}), 70, 3);
  FillStock(sl, 12, Join({Repeat(2, 0), Repeat(9, 20), {10}}), 70, 4);
  // A slot above the stock count is left alone.
  FillStock(sl, 13, Repeat(12, 20), 70, 3);
  s.rs->analysis.ActionText[13] = "BUY";

  AnalyseList(*s.rs);

  EXPECT_EQ(s.Row(1), std::string(26, ' ') + "STOCK BUY/SELL ANALYSIS");
  EXPECT_EQ(s.At(1, 27).fg, 14);
  EXPECT_EQ(s.Row(2), "");
  EXPECT_EQ(s.Row(3), "");
  // The progress line of the last stock overwrote the earlier ones.
  EXPECT_EQ(s.Row(4), std::string(28, ' ') + "ANALYSING STOCK #  12");
  EXPECT_EQ(s.At(4, 29).fg, 7);
  EXPECT_EQ(s.rs->con.CursorRow(), 5);
  EXPECT_FALSE(s.rs->con.Screen().cursorVisible);

  const AnalysisResults& r = s.rs->analysis;
  for (int slot = 1; slot <= 12; ++slot) {
    SCOPED_TRACE(slot);
    const char* expected = slot == 5 ? "BUY" : slot == 12 ? "SELL" : "HOLD/WAIT";
    EXPECT_EQ(r.ActionText[slot], expected);
  }
  EXPECT_EQ(r.PricedPeriods[12], 10);
  EXPECT_EQ(r.ActionText[13], "BUY");
  EXPECT_EQ(r.PricedPeriods[13], 0);
}

TEST(AnalyseList, ResultsKeptPerSlotBetweenAnalyses) {
  Session s;
  StockList& sl = s.rs->list;
  sl.FillConstantTables();
  sl.StockCount = 2;
  sl.PeriodCount = 12;
  FillStock(sl, 1, Join({Repeat(5, 40), Repeat(7, 20)}), 70, 3);
  FillStock(sl, 2, Join({Repeat(11, 10), {30}}), 70, 3);
  AnalyseList(*s.rs);
  EXPECT_EQ(s.rs->analysis.StrengthRatio[2], 3);

  // The next list holds one priced period in slot 2 and none in slot 1.
  sl.PeriodCount = 3;
  FillStock(sl, 1, Repeat(3, 0), 70, 3);
  FillStock(sl, 2, {0, 0, 12}, 70, 3);
  AnalyseList(*s.rs);
  const AnalysisResults& r = s.rs->analysis;
  EXPECT_EQ(r.ActionText[1], "BUY");
  EXPECT_FLOAT_EQ(r.MeanPrice[1], 28.333334f);
  EXPECT_EQ(r.PricedPeriods[1], 0);
  EXPECT_EQ(r.VolatilityFigure[1], 0);
  // Slot 2's strength of 3 carries over and sells at 3 x 12.
  EXPECT_EQ(r.StrengthRatio[2], 3);
  EXPECT_EQ(r.ProjectionMark[2], "S$");
  EXPECT_EQ(r.ProjectedPrice[2], 36);
}

TEST(AnalyseList, NoPeriodsGivesTheNoticeAndChangesNothing) {
  Session s;
  StockList& sl = s.rs->list;
  sl.FillConstantTables();
  sl.StockCount = 3;
  sl.PeriodCount = 0;
  s.rs->analysis.ActionText[1] = "SELL";
  s.rs->analysis.PricedPeriods[1] = 8;
  EXPECT_THROW(AnalyseList(*s.rs), ToMainMenu);
  EXPECT_EQ(s.Row(1), std::string(26, ' ') + "STOCK BUY/SELL ANALYSIS");
  EXPECT_EQ(s.Row(4), std::string(31, ' ') + "NO PRICES IN LIST");
  EXPECT_EQ(s.backend.bells, 1);
  ASSERT_FALSE(s.backend.pauses.empty());
  EXPECT_EQ(s.backend.pauses.back(), 1500);
  EXPECT_EQ(s.rs->analysis.ActionText[1], "SELL");
  EXPECT_EQ(s.rs->analysis.PricedPeriods[1], 8);
}

}  // namespace
}  // namespace tarvex
