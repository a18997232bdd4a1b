/*
 * Analyses a whole list afresh and compares two such runs slot by slot. FreshAdvice turns each
 * stock's analysis into an action and a projection text. ChangedAdvice runs it on both lists and
 * keeps the slots whose action word differs.
 */
#include "advice/changed_advice.h"

#include <memory>

#include "advice/buy_sell_engine.h"
#include "base/conversions.h"
#include "base/failure.h"
#include "store/analysis_results.h"
#include "store/list_counts.h"

namespace tarvex {

std::vector<ListedAdvice> FreshAdvice(const StockList& list) {
  // The analysis writes the EPS rank and timeliness defaults back into the
  // list: a copy takes them.
  auto copy = std::make_unique<StockList>(list);
  auto results = std::make_unique<AnalysisResults>();
  const int stocks = WholeStockCount(list);
  std::vector<ListedAdvice> advice(stocks + 1);
  for (int s = 1; s <= stocks; ++s) {
    try {
      AnalyseStock(*copy, *results, s);
    } catch (const RunFailure& e) {
      // One stock's failure becomes its own advice, so the stocks after it are still analysed.
      advice[s] = {"NO ADVICE", e.what()};
      continue;
    }
    if (results->PricedPeriods[s] == 0) {
      advice[s] = {"NO PRICES", ""};
      continue;
    }
    advice[s] = {results->ActionText[s],
                 FormatPrice(results->ProjectionMark[s] + "###.##", results->ProjectedPrice[s])};
  }
  return advice;
}

std::vector<AdviceChange> ChangedAdvice(const StockList& before, const StockList& after) {
  const std::vector<ListedAdvice> was = FreshAdvice(before);
  const std::vector<ListedAdvice> now = FreshAdvice(after);
  std::vector<AdviceChange> changes;
  for (std::size_t s = 1; s < now.size(); ++s) {
    // A slot past the end of the earlier list counts as NO PRICES there. A new projection under
    // the same action is no change.
    const ListedAdvice old = s < was.size() ? was[s] : ListedAdvice{"NO PRICES", ""};
    if (old.action != now[s].action) changes.push_back({static_cast<int>(s), old, now[s]});
  }
  return changes;
}

}  // namespace tarvex
