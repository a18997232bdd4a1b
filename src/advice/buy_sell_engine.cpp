#include "advice/buy_sell_engine.h"

#include <cmath>
#include <string>

#include "base/conversions.h"
#include "base/failure.h"

namespace tarvex {

namespace {

// Fewer priced periods than this give "HOLD/WAIT" without the full model.
constexpr int kModelPeriods = 7;
// The recent quadratic mean covers the six priced periods before the
// latest priced one, and is always divided by six.
constexpr int kRecentPeriods = 6;

struct DecisionCell {
  int row;
  int column;
};

// Steps 14 and 15: the decision cell of the ActionWords table.
DecisionCell Decide(float d, float sd, float r, float t, float pn, float mean) {
  DecisionCell cell{2, 2};
  // The first of these four that holds decides.
  if (d < -2 * sd && r > 0.98f && t > 2) {
    cell = {2, 1};
  } else if (d < -2 * sd && r < 0.9f && t < 4) {
    cell = {1, 2};
  } else if (d > 2 * sd && r > 1.2f && t > 2) {
    cell = {2, 2};
  } else if (d > 2 * sd && r < 0.9f && t < 4) {
    cell = {1, 3};
  } else {
    // Otherwise each of these overrides what the one before it set.
    if (r < 0.9f) cell = {1, 3};
    if (r > 1.1f && t > 3 && pn < mean) cell = {1, 1};
    if (d > 4 * sd && r < 1.1f) cell = {1, 3};
    if (d < -4 * sd && r > 0.8f && t > 2) cell = {2, 1};
  }
  // A stock of the best timeliness is never sold outright.
  if (cell.row == 1 && cell.column == 3 && t > 4) cell = {2, 2};
  return cell;
}

}  // namespace

float FloorToEighth(float x) {
  const float w = Store(Floor(x));
  float f = Store(static_cast<double>(x) - w);
  f = Store(Floor(f / 0.125) * 0.125);
  return Store(static_cast<double>(w) + f);
}

namespace {

StockAdvice Advise(const StockSeries& stock, CarriedValues& carried, const ActionWordTable& words) {
  const int n = static_cast<int>(stock.prices.size());
  if (n > kMaxPeriods) throw RunFailure("Subscript out of range");
  // price[j] is period j's price, j = 1..n.
  std::array<float, kMaxPeriods + 1> price{};
  for (int j = 1; j <= n; ++j) price[j] = stock.prices[j - 1];
  const float pn = n >= 1 ? price[n] : 0.0f;

  StockAdvice advice;
  advice.epsRank = stock.epsRank;
  advice.timeliness = stock.timeliness;

  // 1. The latest positive price; none keeps the former value.
  for (int j = n; j >= 1; --j) {
    if (price[j] > 0) {
      carried.lastPrice = price[j];
      break;
    }
  }

  // 2, 3. The priced periods Q(1..K) in ascending order.
  std::array<int, kMaxPeriods + 1> q{};
  int k = 0;
  for (int j = 1; j <= n; ++j) {
    if (price[j] != 0) q[++k] = j;
  }
  advice.pricedPeriods = k;
  if (k == 0) return advice;

  // 4. The price sum, rounded after every addition.
  float sum = 0;
  for (int m = 1; m <= k; ++m) sum = Store(static_cast<double>(sum) + price[q[m]]);

  // 5. Recent quadratic mean over L..K-1.
  const int first = k - kRecentPeriods < 1 ? 1 : k - kRecentPeriods;
  float squares = 0;
  for (int m = first; m <= k - 1; ++m) {
    const double p = price[q[m]];
    squares = Store(squares + p * p);
  }
  const float rms = Store(std::sqrt(squares / static_cast<double>(kRecentPeriods)));

  // 6. Strength; a mean of a few cents or less keeps the former value.
  if (rms > 0.1f) carried.strengthRatio = Store(Divide(pn, rms));

  // 7. Mean price.
  const float mean = Store(Divide(sum, k));
  advice.meanPrice = mean;

  DecisionCell cell{2, 2};
  if (k >= kModelPeriods) {
    advice.modelled = true;
    // 8. Dispersion: the root of the whole sum, divided by K - 1.
    float deviations = 0;
    for (int m = 1; m <= k; ++m) {
      const double dev = static_cast<double>(mean) - price[q[m]];
      deviations = Store(deviations + dev * dev);
    }
    const float sd = Store(std::sqrt(static_cast<double>(deviations)) / (k - 1));
    advice.priceDispersion = sd;

    // 9. Volatility, dividing first.
    advice.volatilityFigure = Store(Floor(Divide(sd, mean) * 1000));

    // 10. Timeliness default.
    if (advice.timeliness < 1) advice.timeliness = 3;

    // 11. Distance of the last price from the mean.
    const float d = Store(static_cast<double>(carried.lastPrice) - mean);

    // 12, 13. EPS default and weighting.
    if (advice.epsRank == 0) advice.epsRank = 70;
    const double r = carried.strengthRatio;
    carried.strengthRatio = Store((r * (advice.epsRank / 100.0 + 0.3f) + r) / 2);

    // 14, 15. Decision.
    cell = Decide(d, sd, carried.strengthRatio, advice.timeliness, pn, mean);
  }

  // 16. Action and an empty projection.
  std::string& action = advice.action;
  action = words[cell.row][cell.column];

  // 17. Projection with the strength as it now stands.
  const float r = carried.strengthRatio;
  const bool traded = action == "BUY" || action == "SELL";
  if (r > 1.1f && !traded) {
    advice.projectionMark = "S$";
    advice.projectedPrice = FloorToEighth(Store(static_cast<double>(r) * mean));
    return advice;
  }
  if (r < 0.92f && !traded) {
    advice.projectionMark = "B$";
    advice.projectedPrice = FloorToEighth(Store(static_cast<double>(r) * mean));
  }

  // 18. Already below the buy price: consider buying instead of selling.
  if (pn < advice.projectedPrice && action == "CONS A SELL" && advice.timeliness > 2) {
    action = "CONS A BUY";
  }
  return advice;
}

}  // namespace

StockAdvice AdviseStock(const StockSeries& stock, const CarriedValues& before,
                        const ActionWordTable& words) {
  CarriedValues carried = before;
  try {
    StockAdvice advice = Advise(stock, carried, words);
    advice.carried = carried;
    return advice;
  } catch (const RunFailure& e) {
    throw AdviceFailure(e.what(), carried);
  }
}

void AnalyseStock(StockList& list, AnalysisResults& results, int slot) {
  const int n = RoundToWhole(list.PeriodCount);
  if (n > kMaxPeriods || slot < 0 || slot >= kSlots) throw RunFailure("Subscript out of range");
  const StockSeries stock{std::span<const float>(list.PriceTable[slot]).subspan(1, n < 0 ? 0 : n),
                          list.EpsRank[slot], list.Timeliness[slot]};
  StockAdvice advice;
  try {
    advice = AdviseStock(stock, {results.StrengthRatio[slot], results.LastPrice[slot]},
                         list.ActionWords);
  } catch (const AdviceFailure& e) {
    results.StrengthRatio[slot] = e.carried.strengthRatio;
    results.LastPrice[slot] = e.carried.lastPrice;
    throw;
  }
  results.StrengthRatio[slot] = advice.carried.strengthRatio;
  results.LastPrice[slot] = advice.carried.lastPrice;
  results.PricedPeriods[slot] = static_cast<float>(advice.pricedPeriods);
  results.VolatilityFigure[slot] = advice.volatilityFigure;
  if (advice.pricedPeriods == 0) return;
  results.MeanPrice[slot] = advice.meanPrice;
  if (advice.modelled) results.PriceDispersion[slot] = advice.priceDispersion;
  results.ActionText[slot] = advice.action;
  results.ProjectionMark[slot] = advice.projectionMark;
  results.ProjectedPrice[slot] = advice.projectedPrice;
  list.EpsRank[slot] = advice.epsRank;
  list.Timeliness[slot] = advice.timeliness;
}

}  // namespace tarvex
