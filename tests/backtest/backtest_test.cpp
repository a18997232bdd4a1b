// The backtest's figures, hand-checked on small series whose actions are
// given: a rising series, a falling one, a flat one, a set of two stocks;
// the weeks without look-ahead and a gap of missing weeks on the engine.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "backtest/backtest.h"
#include "price_files/weekly_closes.h"
#include "store/stock_list.h"

namespace tarvex {
namespace {

// Weekly closes on the Fridays from 3 January 2020 on.
std::vector<DailyClose> Weeks(const std::vector<float>& closes, int firstWeek = 0) {
  std::vector<DailyClose> weeks;
  CalendarDay day = AddDays(20200103, 7 * firstWeek);
  for (float c : closes) {
    weeks.push_back({day, c});
    day = AddDays(day, 7);
  }
  return weeks;
}

std::vector<TestedWeek> Actions(const std::vector<DailyClose>& weeks,
                                const std::vector<std::string>& actions) {
  std::vector<TestedWeek> tested;
  for (std::size_t i = 0; i < weeks.size(); ++i) {
    tested.push_back({weeks[i].day, weeks[i].close, actions[i], "--", 0, 0});
  }
  return tested;
}

constexpr double kEps = 1e-9;

TEST(BacktestFigures, RisingBoughtAtTheNextCloseAndSoldAtTheCloseAfterTheSell) {
  const auto weeks = Weeks({10, 11, 12, 13, 14, 15});
  const auto r = AccountWeeks(
      "UP", weeks,
      Actions(weeks, {"BUY", "HOLD/WAIT", "HOLD/WAIT", "SELL", "HOLD/WAIT", "HOLD/WAIT"}), 0);
  const BacktestFigures& f = r.figures;
  // BUY in week 0 buys at week 1's close (11); SELL in week 3 sells at
  // week 4's close (14).
  std::vector<int> positions;
  for (const TestedWeek& w : r.weeks) positions.push_back(w.position);
  EXPECT_EQ(positions, (std::vector<int>{1, 1, 1, 0, 0, 0}));
  EXPECT_EQ(f.weeks, 6);
  EXPECT_EQ(f.trades, 1);
  EXPECT_EQ(f.closedTrades, 1);
  EXPECT_DOUBLE_EQ(f.WonShare(), 1);
  EXPECT_NEAR(f.MeanTradeReturn(), 14.0 / 11 - 1, kEps);
  EXPECT_DOUBLE_EQ(f.MeanTradeWeeks(), 3);
  EXPECT_DOUBLE_EQ(f.InMarketShare(), 3.0 / 5);  // weeks 2, 3 and 4 of five
  EXPECT_NEAR(f.totalReturn, 3.0 / 11, kEps);
  EXPECT_NEAR(f.holdReturn, 0.5, kEps);  // 10 to 15
  EXPECT_EQ(f.maxDrawdown, 0);
  EXPECT_EQ(f.holdMaxDrawdown, 0);
  EXPECT_EQ(f.firstWeek, 20200103);
  EXPECT_EQ(f.lastWeek, 20200207);
  // Returns after the actions: 4 weeks ahead exist for weeks 0 and 1.
  const AheadReturns& buy = f.advice[0];
  EXPECT_EQ(buy.count, 1);
  EXPECT_EQ(buy.Samples(0), 1);
  EXPECT_NEAR(buy.Mean(0), 0.4, kEps);  // 10 to 14
  EXPECT_EQ(buy.Samples(1), 0);
  const AheadReturns& all = f.advice[5];
  EXPECT_EQ(all.count, 6);
  EXPECT_EQ(all.Samples(0), 2);
  EXPECT_NEAR(all.Mean(0), (0.4 + 15.0 / 11 - 1) / 2, kEps);
  EXPECT_NEAR(all.Median(0), (0.4 + 15.0 / 11 - 1) / 2, kEps);
  EXPECT_DOUBLE_EQ(all.UpShare(0), 1);
  EXPECT_EQ(f.advice[2].count, 4);  // HOLD/WAIT
  EXPECT_EQ(f.advice[4].count, 1);  // SELL

  // A cost of 1% from the buy and from the sell; buy-and-hold pays its buy.
  const auto c = AccountWeeks(
      "UP", weeks,
      Actions(weeks, {"BUY", "HOLD/WAIT", "HOLD/WAIT", "SELL", "HOLD/WAIT", "HOLD/WAIT"}), 0.01);
  EXPECT_NEAR(c.figures.totalReturn, 0.99 * 0.99 * 14 / 11 - 1, kEps);
  EXPECT_NEAR(c.figures.MeanTradeReturn(), 0.99 * 0.99 * 14 / 11 - 1, kEps);
  EXPECT_NEAR(c.figures.holdReturn, 0.99 * 1.5 - 1, kEps);
}

TEST(BacktestFigures, FallingHoldIsNegativeAndTheOpenTradeIsNotClosed) {
  const auto weeks = Weeks({20, 19, 18, 17, 16, 15});
  const auto r = AccountWeeks(
      "DOWN", weeks,
      Actions(weeks, {"CONS A BUY", "HOLD/WAIT", "HOLD/WAIT", "HOLD/WAIT", "HOLD/WAIT", "BUY"}), 0);
  const BacktestFigures& f = r.figures;
  EXPECT_EQ(f.trades, 1);
  EXPECT_EQ(f.closedTrades, 0);
  EXPECT_EQ(f.WonShare(), 0);
  EXPECT_NEAR(f.totalReturn, 15.0 / 19 - 1, kEps);  // bought at 19
  EXPECT_NEAR(f.maxDrawdown, 15.0 / 19 - 1, kEps);
  EXPECT_NEAR(f.holdReturn, -0.25, kEps);
  EXPECT_NEAR(f.holdMaxDrawdown, -0.25, kEps);
  EXPECT_LT(f.holdReturn, 0);
  EXPECT_DOUBLE_EQ(f.InMarketShare(), 4.0 / 5);
  EXPECT_DOUBLE_EQ(f.advice[5].UpShare(0), 0);
  EXPECT_NEAR(f.advice[1].Mean(0), 16.0 / 20 - 1, kEps);  // after CONS A BUY
}

TEST(BacktestFigures, FlatGivesNothingButZeros) {
  const auto weeks = Weeks({10, 10, 10, 10, 10, 10});
  const auto r = AccountWeeks(
      "FLAT", weeks, Actions(weeks, {"BUY", "SELL", "BUY", "SELL", "CONS A SELL", "BUY"}), 0);
  const BacktestFigures& f = r.figures;
  // Bought at closes 1 and 3, sold at 2 and 4; the last BUY is past the end.
  EXPECT_EQ(f.trades, 2);
  EXPECT_EQ(f.closedTrades, 2);
  EXPECT_EQ(f.WonShare(), 0);  // a trade that gained nothing did not gain
  EXPECT_EQ(f.MeanTradeReturn(), 0);
  EXPECT_EQ(f.totalReturn, 0);
  EXPECT_EQ(f.maxDrawdown, 0);
  EXPECT_EQ(f.holdReturn, 0);
  EXPECT_EQ(f.advice[5].Mean(0), 0);
  EXPECT_EQ(f.advice[5].UpShare(0), 0);
}

TEST(BacktestFigures, YearlyReturnOverTheCalendarDays) {
  EXPECT_NEAR(YearlyReturn(0.21, 20200103, 20220103), std::pow(1.21, 365.25 / 731) - 1, kEps);
  EXPECT_EQ(YearlyReturn(0.5, 20200103, 20200103), 0);
  EXPECT_EQ(YearlyReturn(-1, 20200103, 20210103), -1);
}

TEST(BacktestSet, EqualStakesInCashOutsideTheirWeeks) {
  const auto a = Weeks({10, 11, 12, 13, 14, 15});
  const auto b = Weeks({10, 7, 5}, 2);  // weeks 2 to 4 only, held in cash
  BacktestSet set;
  set.Add(AccountWeeks(
      "A", a, Actions(a, {"BUY", "HOLD/WAIT", "HOLD/WAIT", "SELL", "HOLD/WAIT", "HOLD/WAIT"}), 0));
  set.Add(AccountWeeks("B", b, Actions(b, {"SELL", "SELL", "SELL"}), 0));
  const BacktestFigures f = set.Figures();
  EXPECT_EQ(f.ticker, "ALL");
  EXPECT_EQ(f.weeks, 6);
  EXPECT_EQ(f.firstWeek, a.front().day);
  EXPECT_EQ(f.lastWeek, a.back().day);
  // The rule: A ends at 14/11, B in cash at 1.
  EXPECT_NEAR(f.totalReturn, (14.0 / 11 + 1) / 2 - 1, kEps);
  // Buy-and-hold: 1, 1.05, 1.1, 1.0, 0.95, 1.0; the fall from 1.1 to 0.95.
  EXPECT_NEAR(f.holdReturn, 0, kEps);
  EXPECT_NEAR(f.holdMaxDrawdown, 0.95 / 1.1 - 1, kEps);
  EXPECT_EQ(f.trades, 1);
  EXPECT_DOUBLE_EQ(f.InMarketShare(), 3.0 / 7);
  EXPECT_EQ(f.advice[5].count, 9);
  EXPECT_EQ(f.advice[4].count, 4);  // SELL: once in A, three times in B
}

TEST(BacktestSet, MediansFromBinsOfAHundredthOfAPercent) {
  AheadReturns binned(true), exact;
  for (double r : {0.10004, -0.2, 0.3, 0.05}) {
    binned.Add(0, r);
    exact.Add(0, r);
  }
  EXPECT_NEAR(exact.Median(0), (0.05 + 0.10004) / 2, kEps);
  EXPECT_NEAR(binned.Median(0), (0.05005 + 0.10005) / 2, kEps);
  EXPECT_NEAR(binned.Mean(0), exact.Mean(0), kEps);
  EXPECT_DOUBLE_EQ(binned.UpShare(0), 0.75);

  // Returns far above the bins' array (+900% and more) and a total loss,
  // added one by one and merged: the median still counts them in order.
  const std::vector<std::vector<double>> cases = {
      {-1.0, 9.5, 12.0}, {15.0, 20.0, 0.5, 30.0}, {-1.0, -0.9999, 40.0, 8.9999, 9.0}};
  const std::vector<double> medians = {9.50005, (15.00005 + 20.00005) / 2, 8.99995};
  for (std::size_t c = 0; c < cases.size(); ++c) {
    AheadReturns one(true), merged(true), part;
    for (double r : cases[c]) {
      one.Add(1, r);
      part.Add(1, r);
    }
    merged.Merge(part);
    EXPECT_NEAR(one.Median(1), medians[c], kEps) << c;
    EXPECT_NEAR(merged.Median(1), medians[c], kEps) << c;
  }
}

// A daily series of `weeks` weeks, Monday to Friday from 6 January 2020,
// a random walk of its own seed; the weeks in `missing` have no rows.
std::vector<DailyClose> Daily(int weeks, unsigned seed, std::vector<int> missing = {}) {
  std::vector<DailyClose> closes;
  double p = 40;
  unsigned state = seed;
  for (int w = 0; w < weeks; ++w) {
    bool skip = false;
    for (int m : missing) skip = skip || m == w;
    for (int d = 0; d < 5; ++d) {
      state = state * 1103515245u + 12345u;
      p *= 1 + (static_cast<int>((state >> 16) % 1000) - 495) / 20000.0;
      if (!skip) closes.push_back({AddDays(20200106, 7 * w + d), static_cast<float>(p)});
    }
  }
  return closes;
}

TEST(BacktestRun, AppendedWeeksNeverChangeAnEarlierWeeksActionOrTrade) {
  StockList sl;
  sl.FillConstantTables();
  for (unsigned seed : {1u, 7u, 99u}) {
    const auto daily = Daily(160, seed);
    const std::vector<DailyClose> all = WeeklyCloses(daily);
    const std::vector<DailyClose> early(all.begin(), all.begin() + 100);
    std::string why;
    const auto shortRun = RunStockBacktest("X", early, {}, sl.ActionWords, why);
    const auto longRun = RunStockBacktest("X", all, {}, sl.ActionWords, why);
    ASSERT_TRUE(shortRun && longRun);
    ASSERT_EQ(shortRun->weeks.size(), 100u - 51u);
    for (std::size_t i = 0; i < shortRun->weeks.size(); ++i) {
      EXPECT_EQ(shortRun->weeks[i].day, longRun->weeks[i].day);
      EXPECT_EQ(shortRun->weeks[i].action, longRun->weeks[i].action);
      EXPECT_EQ(shortRun->weeks[i].projected, longRun->weeks[i].projected);
      EXPECT_EQ(shortRun->weeks[i].position, longRun->weeks[i].position);
      EXPECT_EQ(shortRun->value[i].second, longRun->value[i].second);
    }
  }
}

TEST(BacktestRun, WeeksAreTheWeeklyClosesAndAGapIsSkipped) {
  StockList sl;
  sl.FillConstantTables();
  // 80 weeks, three of them (60..62) without a trading day.
  const std::vector<DailyClose> weekly = WeeklyCloses(Daily(80, 5, {60, 61, 62}));
  ASSERT_EQ(weekly.size(), 77u);
  for (const DailyClose& w : weekly) ASSERT_GT(w.close, 0);
  std::string why;
  const auto r = RunStockBacktest("GAP", weekly, {}, sl.ActionWords, why);
  ASSERT_TRUE(r) << why;
  // 52 closes up to the first tested week; 77 - 51 tested.
  EXPECT_EQ(r->figures.weeks, 26);
  EXPECT_EQ(r->figures.firstWeek, weekly[51].day);
  // Week 59's next week is week 63: the hold moves from one close to the next.
  for (std::size_t i = 1; i < r->hold.size(); ++i) {
    EXPECT_NEAR(r->hold[i].second / r->hold[i - 1].second,
                weekly[51 + i].close / static_cast<double>(weekly[50 + i].close), 1e-9);
  }
  // 4 weeks ahead counts weekly closes across the gap.
  EXPECT_EQ(r->figures.advice[5].Samples(0), 26 - 4);
  // The yearly return runs over the calendar days, the gap among them.
  EXPECT_NEAR(r->figures.yearlyReturn,
              YearlyReturn(r->figures.totalReturn, weekly[51].day, weekly.back().day), 1e-12);
}

TEST(BacktestRun, FromAndToBoundTheTestedWeeksAndTooShortIsSaid) {
  StockList sl;
  sl.FillConstantTables();
  const std::vector<DailyClose> weekly = WeeklyCloses(Daily(100, 3));
  std::string why;
  BacktestSettings s;
  s.from = weekly[60].day;
  s.to = weekly[80].day - 1;  // the day before: week 79 is the last
  const auto r = RunStockBacktest("X", weekly, s, sl.ActionWords, why);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->figures.firstWeek, weekly[60].day);
  EXPECT_EQ(r->figures.lastWeek, weekly[79].day);
  // The weeks before --from warm up: the same actions as a run from the start.
  const auto whole = RunStockBacktest("X", weekly, {}, sl.ActionWords, why);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(r->weeks[i].action, whole->weeks[9 + i].action);

  const std::vector<DailyClose> shortOne(weekly.begin(), weekly.begin() + 52);
  EXPECT_FALSE(RunStockBacktest("S", shortOne, {}, sl.ActionWords, why));
  EXPECT_NE(why.find("too short"), std::string::npos);
  const std::vector<DailyClose> justEnough(weekly.begin(), weekly.begin() + 53);
  EXPECT_TRUE(RunStockBacktest("S", justEnough, {}, sl.ActionWords, why));
}

}  // namespace
}  // namespace tarvex
