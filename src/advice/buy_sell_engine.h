// The buy/sell analysis engine: turns a stock's price history, EPS rank and
// timeliness into an action word, a projected price, the mean and last
// prices and a volatility figure. No console, no run state: the analysis
// screen, the commands and anything else that wants advice call it alike.
#pragma once

#include <array>
#include <span>
#include <string>

#include "base/failure.h"
#include "store/analysis_results.h"
#include "store/stock_list.h"

namespace tarvex {

// The action words by decision cell, (1..3, 1..3) as StockList::ActionWords
// (FillConstantTables fills the standard ones).
using ActionWordTable = std::array<std::array<std::string, 4>, 4>;

// What the engine reads of one stock.
struct StockSeries {
  // The prices of periods 1..n, oldest first; 0 is no price. At most
  // kMaxPeriods. The last entry is the latest period's price, priced or not.
  std::span<const float> prices;
  float epsRank = 0;     // 1..99; 0 (none entered) counts as 70
  float timeliness = 0;  // 1..5; below 1 (none entered) counts as 3
};

// The two figures a slot keeps from its previous analysis, and the engine
// uses when the prices give no new one: the strength ratio (when the recent
// prices' quadratic mean is a few cents or less; with seven or more priced
// periods the EPS weighting is then applied to the carried ratio again) and
// the last price (when no price is positive). A slot never analysed starts
// with both 0.
struct CarriedValues {
  float strengthRatio = 0;
  float lastPrice = 0;
};

// The engine's result for one stock.
struct StockAdvice {
  // Periods with a non-zero price. With none, nothing else is worked out:
  // `carried` is what came in, `volatilityFigure` 0, `epsRank` and
  // `timeliness` as given, and a slot keeps its former action, projection
  // and mean.
  int pricedPeriods = 0;
  // Seven or more priced periods: the full model ran, `priceDispersion`
  // holds a figure and `epsRank`/`timeliness` have their defaults applied.
  // Fewer give HOLD/WAIT from the model's middle cell.
  bool modelled = false;
  std::string action;
  std::string projectionMark = "--";  // "--", "S$" (sell at) or "B$" (buy at)
  float projectedPrice = 0;           // a multiple of 0.125; 0 with "--"
  float meanPrice = 0;
  float priceDispersion = 0;
  float volatilityFigure = 0;  // 1000 x dispersion / mean, rounded down; 0: not available
  // The carried values for the stock's next analysis; `carried.lastPrice`
  // is the latest positive price (the one shown as LAST PRICE).
  CarriedValues carried;
  // The EPS rank and timeliness with the defaults (70 and 3) applied when
  // modelled, else as given: what the list keeps for the stock afterwards.
  float epsRank = 0;
  float timeliness = 0;
};

// The analysis failed: a figure cannot be worked out (a mean price of 0
// over seven or more priced periods, an overflow) or there are more than
// kMaxPeriods prices. `carried` holds the carried values as far as they
// were worked out, which is what a slot keeps after a failed analysis.
struct AdviceFailure : RunFailure {
  AdviceFailure(const std::string& what, const CarriedValues& carried)
      : RunFailure(what), carried(carried) {}
  CarriedValues carried;
};

// Analyses one stock: a pure function of its series, the carried values of
// its previous analysis and the action words. Throws AdviceFailure.
StockAdvice AdviseStock(const StockSeries& stock, const CarriedValues& before,
                        const ActionWordTable& words);

// AdviseStock on a slot of a list (periods 1..PeriodCount): reads the
// carried values from `results` and writes the advice back into the
// slot's results; writes the EPS rank and timeliness defaults back into the
// list when the stock has seven or more priced periods. A stock without
// any non-zero price only gets PricedPeriods 0 and volatility 0. After a
// failure only the carried values of the slot have changed.
void AnalyseStock(StockList& list, AnalysisResults& results, int slot);

// Rounds a positive price down to a multiple of an eighth of a dollar.
float FloorToEighth(float x);

}  // namespace tarvex
