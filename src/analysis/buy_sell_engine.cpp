#include "analysis/buy_sell_engine.h"

#include <cmath>
#include <optional>
#include <string>

#include "base/conversions.h"
#include "base/failure.h"
#include "session/heading.h"
#include "session/notices.h"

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

void AnalyseStock(StockList& list, AnalysisResults& results, int slot) {
  const int n = RoundToWhole(list.PeriodCount);
  if (n > kMaxPeriods || slot < 0 || slot >= kSlots) throw RunFailure("Subscript out of range");
  const auto& price = list.PriceTable[slot];
  const float pn = n >= 1 ? price[n] : 0.0f;

  // 1. The latest positive price; none keeps the former value.
  for (int j = n; j >= 1; --j) {
    if (price[j] > 0) {
      results.LastPrice[slot] = price[j];
      break;
    }
  }

  // 2, 3. The priced periods Q(1..K) in ascending order.
  std::array<int, kMaxPeriods + 1> q{};
  int k = 0;
  for (int j = 1; j <= n; ++j) {
    if (price[j] != 0) q[++k] = j;
  }
  results.PricedPeriods[slot] = k;
  results.VolatilityFigure[slot] = 0;
  if (k == 0) return;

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
  if (rms > 0.1f) results.StrengthRatio[slot] = Store(Divide(pn, rms));

  // 7. Mean price.
  const float mean = Store(Divide(sum, k));
  results.MeanPrice[slot] = mean;

  DecisionCell cell{2, 2};
  if (k >= kModelPeriods) {
    // 8. Dispersion: the root of the whole sum, divided by K - 1.
    float deviations = 0;
    for (int m = 1; m <= k; ++m) {
      const double dev = static_cast<double>(mean) - price[q[m]];
      deviations = Store(deviations + dev * dev);
    }
    const float sd = Store(std::sqrt(static_cast<double>(deviations)) / (k - 1));
    results.PriceDispersion[slot] = sd;

    // 9. Volatility, dividing first.
    results.VolatilityFigure[slot] = Store(Floor(Divide(sd, mean) * 1000));

    // 10. Timeliness default.
    if (list.Timeliness[slot] < 1) list.Timeliness[slot] = 3;

    // 11. Distance of the last price from the mean.
    const float d = Store(static_cast<double>(results.LastPrice[slot]) - mean);

    // 12, 13. EPS default and weighting.
    if (list.EpsRank[slot] == 0) list.EpsRank[slot] = 70;
    const double r = results.StrengthRatio[slot];
    results.StrengthRatio[slot] = Store((r * (list.EpsRank[slot] / 100.0 + 0.3f) + r) / 2);

    // 14, 15. Decision.
    cell = Decide(d, sd, results.StrengthRatio[slot], list.Timeliness[slot], pn, mean);
  }

  // 16. Action and an empty projection.
  std::string& action = results.ActionText[slot];
  action = list.ActionWords[cell.row][cell.column];
  results.ProjectionMark[slot] = "--";
  results.ProjectedPrice[slot] = 0;

  // 17. Projection with the strength as it now stands.
  const float r = results.StrengthRatio[slot];
  const bool traded = action == "BUY" || action == "SELL";
  if (r > 1.1f && !traded) {
    results.ProjectionMark[slot] = "S$";
    results.ProjectedPrice[slot] = FloorToEighth(Store(static_cast<double>(r) * mean));
    return;
  }
  if (r < 0.92f && !traded) {
    results.ProjectionMark[slot] = "B$";
    results.ProjectedPrice[slot] = FloorToEighth(Store(static_cast<double>(r) * mean));
  }

  // 18. Already below the buy price: consider buying instead of selling.
  if (pn < results.ProjectedPrice[slot] && action == "CONS A SELL" && list.Timeliness[slot] > 2) {
    action = "CONS A BUY";
  }
}

void AnalyseList(RunState& rs) {
  Console& con = rs.con;
  ShowHeading(con, "STOCK BUY/SELL ANALYSIS", 27, 2, HeadingLead::Jump);

  StockList& list = rs.list;
  if (list.PeriodCount == 0) NoPricesNotice(rs);

  const int stocks = RoundToWhole(list.StockCount);
  if (stocks >= kSlots) throw RunFailure("Subscript out of range");
  for (int i = 1; i <= stocks; ++i) {
    con.MoveCursor(4, 29);
    con.PrintText("ANALYSING STOCK # ");
    con.PrintNumber(i);
    con.EndLine();
    AnalyseStock(list, rs.analysis, i);
  }
}

}  // namespace tarvex
