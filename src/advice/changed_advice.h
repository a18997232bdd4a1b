// The stocks whose advice changed between two states of one list (before a
// new week came in and after it): each state analysed as the analysis of
// the list would analyse it, every stock with the list's EPS rank and
// timeliness and the carried values of a slot never analysed (both 0), so
// that the result depends on the list's prices alone and not on when the
// screen program last ran an analysis.
#pragma once

#include <string>
#include <vector>

#include "store/stock_list.h"

namespace tarvex {

// A stock's advice as the reports show it: the action word, "NO PRICES"
// for a stock without a price, "NO ADVICE" when the analysis fails; the
// projection as the analysis shows it ("B$  9.50", "--  0.00"), or the
// analysis's failure, or "" without prices.
struct ListedAdvice {
  std::string action;
  std::string projection;
};

struct AdviceChange {
  int slot = 0;
  ListedAdvice before;
  ListedAdvice after;
};

// The advice of every stock of `list` (slots 1..StockCount), index 0
// unused.
std::vector<ListedAdvice> FreshAdvice(const StockList& list);

// The slots of `after` whose action differs from that of the same slot in
// `before`, in slot order. The two lists hold the same stocks.
std::vector<AdviceChange> ChangedAdvice(const StockList& before, const StockList& after);

}  // namespace tarvex
