// The buy/sell engine: the trading model's worked cases stock by stock, the
// defaults it writes back, and results carried between analyses.
#include "advice/buy_sell_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/failure.h"

namespace tarvex {
namespace {

std::vector<float> Repeat(int n, float price) { return std::vector<float>(n, price); }

std::vector<float> Join(std::initializer_list<std::vector<float>> parts) {
  std::vector<float> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A list whose only stock sits in `slot` with the given prices (periods
// 1..n), EPS rank and timeliness.
struct OneStock {
  OneStock(const std::vector<float>& prices, float eps, float timeliness, int slot = 1)
      : slot(slot) {
    list.FillConstantTables();
    list.StockCount = static_cast<float>(slot);
    list.PeriodCount = static_cast<float>(prices.size());
    for (std::size_t p = 0; p < prices.size(); ++p) list.PriceTable[slot][p + 1] = prices[p];
    list.EpsRank[slot] = eps;
    list.Timeliness[slot] = timeliness;
  }
  void Analyse() { AnalyseStock(list, results, slot); }

  StockList list;
  AnalysisResults results;
  int slot;
};

struct Case {
  const char* name;
  std::vector<float> prices;
  float eps, timeliness;
  const char* action;
  const char* mark;
  float projection, mean, last, volatility, strength;
};

TEST(BuySellEngine, WorkedCases) {
  const float root3 = static_cast<float>(std::sqrt(3.0));
  const std::vector<float> drop = Join({Repeat(9, 20), {10}});
  const std::vector<float> step = Join({Repeat(5, 40), Repeat(6, 20), {10}});
  const std::vector<float> fall = Join({Repeat(5, 40), Repeat(7, 20)});
  const std::vector<float> unpriced = Join({Repeat(5, 40), Repeat(6, 20), {0}});
  const Case cases[] = {
      // Flat prices: no spread, no volatility, nothing to do.
      {"ten at 20", Repeat(10, 20), 70, 3, "HOLD/WAIT", "--", 0, 20, 20, 0, 1},
      // Two recent terms still divided by six: strength root 3, sold at 20 root 3.
      {"three at 20", Repeat(3, 20), 70, 3, "HOLD/WAIT", "S$", 34.625f, 20, 20, 0, root3},
      // Rule b, then the buy projection.
      {"drop, timeliness 3", drop, 70, 3, "CONS A SELL", "B$", 9.5f, 19, 10, 55, 0.5f},
      // Rule e (h does not hold: strength not above 0.8).
      {"drop, timeliness 4", drop, 70, 4, "SELL", "--", 0, 19, 10, 55, 0.5f},
      // Rule e, then the timeliness override.
      {"drop, timeliness 5", drop, 70, 5, "HOLD/WAIT", "B$", 9.5f, 19, 10, 55, 0.5f},
      // Rule b; the latest price already lies below the buy price.
      {"step, timeliness 3", step, 70, 3, "CONS A BUY", "B$", 13.75f, 27.5f, 10, 124, 0.5f},
      {"step, timeliness 2", step, 70, 2, "CONS A SELL", "B$", 13.75f, 27.5f, 10, 124, 0.5f},
      // Rule a: the recent mean is that of the six periods before the latest.
      {"fall", fall, 70, 3, "BUY", "--", 0, 28.333334f, 20, 109, 1},
      // EPS 99 raises the strength by 14.5 per cent, EPS 1 lowers it by 34.5.
      {"fall, EPS 99", fall, 99, 3, "BUY", "--", 0, 28.333334f, 20, 109, 1.145f},
      {"fall, EPS 1", fall, 1, 3, "CONS A SELL", "B$", 18.5f, 28.333334f, 20, 109, 0.655f},
      // Not priced in the latest period: strength 0.
      {"flat, latest unpriced", Join({Repeat(8, 20), {0}}), 70, 3, "SELL", "--", 0, 20, 20, 0, 0},
      {"flat, latest unpriced, timeliness 5", Join({Repeat(8, 20), {0}}), 70, 5, "HOLD/WAIT", "B$",
       0, 20, 20, 0, 0},
      {"step, latest unpriced", unpriced, 70, 3, "CONS A SELL", "B$", 0, 29.090910f, 20, 113, 0},
      {"three, latest unpriced", Join({Repeat(3, 20), {0}}), 70, 3, "HOLD/WAIT", "B$", 0, 20, 20, 0,
       0},
      // Rule c holds and keeps the cell; the projection still sells.
      {"rule c", Join({Repeat(11, 10), {30}}), 70, 3, "HOLD/WAIT", "S$", 35, 11.666667f, 30, 149,
       3},
      // Rule d: well above the mean but no price in the latest period.
      {"rule d", Join({Repeat(10, 10), {30, 0}}), 70, 3, "SELL", "--", 0, 11.818182f, 30, 161, 0},
      {"rule d, timeliness 5", Join({Repeat(10, 10), {30, 0}}), 70, 5, "HOLD/WAIT", "B$", 0,
       11.818182f, 30, 161, 0},
      // Rule f: strong, timely, below the mean.
      {"rule f", Join({Repeat(6, 20), Repeat(6, 10), {14}}), 70, 4, "CONS A BUY", "S$", 20.875f,
       14.923077f, 14, 96, 1.4f},
      {"rule f, timeliness 3", Join({Repeat(6, 20), Repeat(6, 10), {14}}), 70, 3, "HOLD/WAIT", "S$",
       20.875f, 14.923077f, 14, 96, 1.4f},
      // Rule g, and g turned by the override.
      {"rule g", Join({Repeat(20, 10), Repeat(7, 20)}), 70, 3, "SELL", "--", 0, 12.592592f, 20, 69,
       1},
      {"rule g, timeliness 5", Join({Repeat(20, 10), Repeat(7, 20)}), 70, 5, "HOLD/WAIT", "--", 0,
       12.592592f, 20, 69, 1},
      // Rule e gives SELL, rule h overrides it with BUY.
      {"rule h over e", Join({Repeat(20, 20), Repeat(6, 10), {8.5f}}), 70, 4, "BUY", "--", 0,
       17.351852f, 8.5f, 51, 0.85f},
      // With timeliness 3 rule b comes first; 8.5 lies below the buy price.
      {"rule b before h", Join({Repeat(20, 20), Repeat(6, 10), {8.5f}}), 70, 3, "CONS A BUY", "B$",
       14.625f, 17.351852f, 8.5f, 51, 0.85f},
      // A strength of exactly 1.1: neither rule g (below 1.1) nor a sell
      // projection (above 1.1).
      {"strength exactly 1.1", Join({Repeat(6, 10), {11}}), 70, 4, "HOLD/WAIT", "--", 0, 10.142858f,
       11, 15, 1.1f},
      // A strength of exactly 0.9: rule b (below 0.9) does not hold, h does.
      {"strength exactly 0.9", Join({Repeat(6, 10), {9}}), 70, 3, "BUY", "--", 0, 9.857142f, 9, 15,
       0.9f},
      // Each of these sits exactly on one limit of a rule, where the strict
      // comparison decides.
      // Rule a: a strength of exactly 0.98, between two and four spreads
      // below the mean (h does not reach).
      {"rule a, strength exactly 0.98", Join({Repeat(2, 11), Repeat(6, 10), {9.8f}}), 70, 3,
       "HOLD/WAIT", "--", 0, 10.2000008f, 9.8f, 15, 0.98f},
      // Rules a and h: timeliness 2 is not above 2.
      {"fall, timeliness 2", fall, 70, 2, "HOLD/WAIT", "--", 0, 28.333334f, 20, 109, 1},
      {"strength exactly 0.9, timeliness 2", Join({Repeat(6, 10), {9}}), 70, 2, "HOLD/WAIT", "B$",
       8.75f, 9.857142f, 9, 15, 0.9f},
      // Rules d and e: a strength of exactly 0.9 between two and four spreads
      // above the mean.
      {"rule d, strength exactly 0.9", Join({Repeat(40, 8.625f), Repeat(6, 10), {9}}), 70, 3,
       "HOLD/WAIT", "B$", 7.875f, 8.808511f, 9, 7, 0.9f},
      // Rule f: a strength of exactly 1.1 below the mean, and a latest price
      // equal to the mean.
      {"rule f, strength exactly 1.1", Join({Repeat(3, 20), Repeat(6, 10), {11}}), 70, 4,
       "HOLD/WAIT", "--", 0, 13.1f, 11, 121, 1.1f},
      {"rule f, latest price at the mean", Join({Repeat(6, 30), Repeat(6, 10), {20}}), 70, 4,
       "HOLD/WAIT", "S$", 40, 20, 20, 144, 2},
      // Rule h: a strength of exactly 0.8 leaves rule e's SELL.
      {"rule h, strength exactly 0.8", Join({Repeat(20, 20), Repeat(6, 10), {8}}), 70, 4, "SELL",
       "--", 0, 17.333334f, 8, 52, 0.8f},
      // A strength of exactly 0.92 gives no buy projection.
      {"strength exactly 0.92", Join({Repeat(2, 11), Repeat(6, 25), {23}}), 70, 3, "HOLD/WAIT",
       "--", 0, 21.666666f, 23, 99, 0.92f},
      // Timeliness 1 is entered, not defaulted.
      {"drop, timeliness 1", drop, 70, 1, "CONS A SELL", "B$", 9.5f, 19, 10, 55, 0.5f},
      // A full list of 52 periods.
      {"52 at 20", Repeat(52, 20), 70, 3, "HOLD/WAIT", "--", 0, 20, 20, 0, 1},
      // A swing wider than the mean: volatility above 1000.
      {"wide swing",
       {1, 1, 1, 1, 1, 999, 1},
       70,
       3,
       "SELL",
       "--",
       0,
       143.571426f,
       1,
       1072,
       static_cast<float>(1 / std::sqrt(998006.0 / 6))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OneStock s(c.prices, c.eps, c.timeliness, 7);
    s.Analyse();
    const AnalysisResults& r = s.results;
    int priced = 0;
    for (float p : c.prices) priced += p != 0;
    EXPECT_EQ(r.ActionText[7], c.action);
    EXPECT_EQ(r.ProjectionMark[7], c.mark);
    EXPECT_EQ(r.ProjectedPrice[7], c.projection);
    EXPECT_FLOAT_EQ(r.MeanPrice[7], c.mean);
    EXPECT_EQ(r.LastPrice[7], c.last);
    EXPECT_EQ(r.VolatilityFigure[7], c.volatility);
    EXPECT_FLOAT_EQ(r.StrengthRatio[7], c.strength);
    EXPECT_EQ(r.PricedPeriods[7], priced);
    // Nothing else of the list changes.
    EXPECT_EQ(s.list.EpsRank[7], c.eps);
    EXPECT_EQ(s.list.Timeliness[7], c.timeliness);
    for (int slot = 0; slot < kSlots; ++slot) {
      if (slot == 7) continue;
      EXPECT_EQ(r.ActionText[slot], "");
      EXPECT_EQ(r.PricedPeriods[slot], 0);
    }
  }
}

TEST(BuySellEngine, DispersionIsTheRootOfTheWholeSumOverKMinusOne) {
  // Nine at 20 and one at 10: the sum of squared deviations is 90, so the
  // dispersion is root 90 / 9 = root 10 / 3 (a standard deviation would be
  // about 3.16), and 1000 x 1.054 / 19 = 55.48 gives 55.
  OneStock s(Join({Repeat(9, 20), {10}}), 70, 3);
  s.Analyse();
  EXPECT_FLOAT_EQ(s.results.PriceDispersion[1], static_cast<float>(std::sqrt(10.0) / 3));
  EXPECT_EQ(s.results.VolatilityFigure[1], 55);

  OneStock fall(Join({Repeat(5, 40), Repeat(7, 20)}), 70, 3);
  fall.Analyse();
  EXPECT_NEAR(fall.results.PriceDispersion[1], 3.1051, 1e-4);
}

TEST(BuySellEngine, DefaultsWrittenBackOnlyWithSevenPricedPeriods) {
  // Not entered: EPS 70 and timeliness 3 are written back, and the stock is
  // analysed with them (the drop case with timeliness 3).
  OneStock full(Join({Repeat(9, 20), {10}}), 0, 0);
  full.Analyse();
  EXPECT_EQ(full.list.EpsRank[1], 70);
  EXPECT_EQ(full.list.Timeliness[1], 3);
  EXPECT_EQ(full.results.ActionText[1], "CONS A SELL");
  EXPECT_EQ(full.results.ProjectedPrice[1], 9.5f);

  // Fewer than seven priced periods: nothing is defaulted.
  OneStock few(Join({Repeat(10, 0), Repeat(6, 20)}), 0, 0);
  few.Analyse();
  EXPECT_EQ(few.list.EpsRank[1], 0);
  EXPECT_EQ(few.list.Timeliness[1], 0);
  EXPECT_EQ(few.results.ActionText[1], "HOLD/WAIT");

  // Entered values stay as they are.
  OneStock entered(Join({Repeat(9, 20), {10}}), 45, 2);
  entered.Analyse();
  EXPECT_EQ(entered.list.EpsRank[1], 45);
  EXPECT_EQ(entered.list.Timeliness[1], 2);
}

TEST(BuySellEngine, StrengthCarriedWhenTheRecentMeanIsTooSmall) {
  // A single priced period has no recent prices: the strength of the
  // slot's earlier analysis decides the projection.
  OneStock carried({0, 0, 12}, 70, 3);
  carried.results.StrengthRatio[1] = 1.5f;
  carried.Analyse();
  EXPECT_EQ(carried.results.StrengthRatio[1], 1.5f);
  EXPECT_EQ(carried.results.ActionText[1], "HOLD/WAIT");
  EXPECT_EQ(carried.results.ProjectionMark[1], "S$");
  EXPECT_EQ(carried.results.ProjectedPrice[1], 18);

  // With no earlier analysis the strength is 0: a buy price of 0.
  OneStock fresh({0, 0, 12}, 70, 3);
  fresh.Analyse();
  EXPECT_EQ(fresh.results.StrengthRatio[1], 0);
  EXPECT_EQ(fresh.results.ProjectionMark[1], "B$");
  EXPECT_EQ(fresh.results.ProjectedPrice[1], 0);

  // Prices of a few cents: the recent mean 0.029 is not above 0.1.
  OneStock cents({0.05f, 0.05f, 0.05f}, 70, 3);
  cents.results.StrengthRatio[1] = 0.95f;
  cents.Analyse();
  EXPECT_EQ(cents.results.StrengthRatio[1], 0.95f);
  EXPECT_EQ(cents.results.ProjectionMark[1], "--");
  EXPECT_FLOAT_EQ(cents.results.MeanPrice[1], 0.05f);

  // Six recent prices of 0.1: a recent mean of exactly 0.1 is not above it
  // either (the carried strength is weighted, which EPS 70 leaves as it is).
  OneStock tenth(Repeat(7, 0.1f), 70, 3);
  tenth.results.StrengthRatio[1] = 0.95f;
  tenth.Analyse();
  EXPECT_FLOAT_EQ(tenth.results.StrengthRatio[1], 0.95f);
}

TEST(BuySellEngine, StockWithoutPricesKeepsItsResults) {
  OneStock s(Repeat(12, 0), 50, 4);
  AnalysisResults& r = s.results;
  r.ActionText[1] = "BUY";
  r.ProjectionMark[1] = "B$";
  r.ProjectedPrice[1] = 12.5f;
  r.MeanPrice[1] = 14;
  r.LastPrice[1] = 15;
  r.StrengthRatio[1] = 0.75f;
  r.PriceDispersion[1] = 2;
  r.VolatilityFigure[1] = 140;
  r.PricedPeriods[1] = 9;
  s.Analyse();
  EXPECT_EQ(r.ActionText[1], "BUY");
  EXPECT_EQ(r.ProjectionMark[1], "B$");
  EXPECT_EQ(r.ProjectedPrice[1], 12.5f);
  EXPECT_EQ(r.MeanPrice[1], 14);
  EXPECT_EQ(r.LastPrice[1], 15);
  EXPECT_EQ(r.StrengthRatio[1], 0.75f);
  EXPECT_EQ(r.PriceDispersion[1], 2);
  EXPECT_EQ(r.VolatilityFigure[1], 0);
  EXPECT_EQ(r.PricedPeriods[1], 0);
  EXPECT_EQ(s.list.EpsRank[1], 50);
  EXPECT_EQ(s.list.Timeliness[1], 4);
}

TEST(BuySellEngine, LastPriceIsTheLatestPositiveOne) {
  // Negative prices count as priced periods but never as the last price.
  OneStock s({12, 0, -3}, 70, 3);
  s.results.LastPrice[1] = 99;
  s.Analyse();
  EXPECT_EQ(s.results.LastPrice[1], 12);
  EXPECT_EQ(s.results.PricedPeriods[1], 2);
  EXPECT_EQ(s.results.MeanPrice[1], 4.5f);

  OneStock none({-1, 0, -3}, 70, 3);
  none.results.LastPrice[1] = 99;
  none.Analyse();
  EXPECT_EQ(none.results.LastPrice[1], 99);
}

TEST(BuySellEngine, MeanOfZeroIsAFailure) {
  // Eight priced periods that add up to nothing: the volatility cannot be
  // worked out, and the analysis fails instead of dividing by zero.
  OneStock zero({5, -5, 5, -5, 5, -5, 5, -5}, 70, 3);
  EXPECT_THROW(zero.Analyse(), RunFailure);
}

TEST(BuySellEngine, FloorToEighth) {
  const struct {
    float x, expected;
  } cases[] = {
      {34.64f, 34.625f}, {9.5f, 9.5f},       {0, 0},
      {13.75f, 13.75f},  {0.124f, 0},        {0.125f, 0.125f},
      {18.5583f, 18.5f}, {20.999f, 20.875f},
  };
  for (const auto& c : cases) EXPECT_EQ(FloorToEighth(c.x), c.expected) << c.x;
}

// ---- the engine's own interface ---------------------------------------------

TEST(AdviseStock, CarriedValuesGoInAndComeOutForTheNextCall) {
  // Seven prices of a few cents give no strength of their own: the one
  // carried in is weighted by EPS 99 (x 1.145) on each call, and what comes
  // out is what the next call takes.
  const std::vector<float> cents = Repeat(7, 0.05f);
  const StockSeries stock{cents, 99, 3};
  StockList words;
  words.FillConstantTables();
  const StockAdvice first = AdviseStock(stock, {2, 7}, words.ActionWords);
  EXPECT_FLOAT_EQ(first.carried.strengthRatio, 2.29f);
  EXPECT_EQ(first.carried.lastPrice, 0.05f);
  const StockAdvice second = AdviseStock(stock, first.carried, words.ActionWords);
  EXPECT_FLOAT_EQ(second.carried.strengthRatio, 2.62205f);

  // No positive price: the last price carried in comes out again.
  const std::vector<float> negative = {-1, 0, -3};
  const StockAdvice kept = AdviseStock({negative, 70, 3}, {0.5f, 7}, words.ActionWords);
  EXPECT_EQ(kept.pricedPeriods, 2);
  EXPECT_EQ(kept.carried.lastPrice, 7);
}

TEST(AdviseStock, DefaultsComeOutOnlyWhenModelled) {
  StockList words;
  words.FillConstantTables();
  const struct {
    const char* name;
    std::vector<float> prices;
    bool modelled;
    float eps, timeliness;
  } cases[] = {
      {"ten priced periods", Join({Repeat(9, 20), {10}}), true, 70, 3},
      {"six priced periods", Join({Repeat(10, 0), Repeat(6, 20)}), false, 0, 0},
      {"no prices", Repeat(12, 0), false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const StockAdvice a = AdviseStock({c.prices, 0, 0}, {}, words.ActionWords);
    EXPECT_EQ(a.modelled, c.modelled);
    EXPECT_EQ(a.epsRank, c.eps);
    EXPECT_EQ(a.timeliness, c.timeliness);
  }
}

TEST(AdviseStock, AFailureCarriesWhatWasWorkedOut) {
  // The zero mean fails after the strength (-5 over a recent mean of 5) and
  // the last price (5) were worked out; the slot keeps those, as it always
  // has, and nothing else of its results changes.
  const std::vector<float> zero = {5, -5, 5, -5, 5, -5, 5, -5};
  StockList words;
  words.FillConstantTables();
  try {
    AdviseStock({zero, 70, 3}, {2, 9}, words.ActionWords);
    ADD_FAILURE() << "no failure";
  } catch (const AdviceFailure& e) {
    EXPECT_EQ(e.carried.strengthRatio, -1);
    EXPECT_EQ(e.carried.lastPrice, 5);
  }

  OneStock slot(zero, 70, 3);
  slot.results.StrengthRatio[1] = 2;
  slot.results.ActionText[1] = "BUY";
  EXPECT_THROW(slot.Analyse(), RunFailure);
  EXPECT_EQ(slot.results.StrengthRatio[1], -1);
  EXPECT_EQ(slot.results.LastPrice[1], 5);
  EXPECT_EQ(slot.results.ActionText[1], "BUY");

  // More prices than a list holds periods.
  const std::vector<float> long_series = Repeat(kMaxPeriods + 1, 20);
  EXPECT_THROW(AdviseStock({long_series, 70, 3}, {}, words.ActionWords), AdviceFailure);
}

}  // namespace
}  // namespace tarvex
