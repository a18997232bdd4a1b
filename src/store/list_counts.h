// The store's counts as whole numbers for the loops of the price update.
#pragma once

#include "base/conversions.h"
#include "base/failure.h"
#include "store/stock_list.h"

namespace tarvex {

// StockCount as a slot bound; one beyond the slots of a list is a failure.
inline int WholeStockCount(const StockList& sl) {
  const int n = RoundToWhole(sl.StockCount);
  if (n > kMaxStocks) throw RunFailure("Subscript out of range");
  return n < 0 ? 0 : n;
}

// PeriodCount as a period bound; one beyond 52 is a failure.
inline int WholePeriodCount(const StockList& sl) {
  const int n = RoundToWhole(sl.PeriodCount);
  if (n > kMaxPeriods) throw RunFailure("Subscript out of range");
  return n < 0 ? 0 : n;
}

}  // namespace tarvex
