#include "store/place_period.h"

#include "store/date_window.h"
#include "store/list_counts.h"

namespace tarvex {

int PlaceNewPeriod(StockList& sl, float dateNumber) {
  const int periods = WholePeriodCount(sl);
  const int stocks = WholeStockCount(sl);
  int k = 0;
  for (int p = periods; p >= 1; --p) {
    if (DateBefore(sl.PeriodDates[p], dateNumber)) {
      k = p;
      break;
    }
  }

  if (periods == kMaxPeriods) {
    // Full: the oldest period goes and the ones before the new date move
    // down; a date before them all would drop the latest data instead.
    if (k == 0) return 0;
    for (int j = 1; j <= k - 1; ++j) {
      sl.PeriodDates[j] = sl.PeriodDates[j + 1];
      for (int s = 1; s <= stocks; ++s) sl.PriceTable[s][j] = sl.PriceTable[s][j + 1];
    }
  } else {
    const int count = periods + 1;
    sl.PeriodCount = static_cast<float>(count);
    ++k;
    for (int j = count - 1; j >= k; --j) {
      sl.PeriodDates[j + 1] = sl.PeriodDates[j];
      for (int s = 1; s <= stocks; ++s) sl.PriceTable[s][j + 1] = sl.PriceTable[s][j];
    }
  }
  // Dated at once: should the entry be interrupted, a later save files the
  // period's prices under their own date, not under a neighbour's.
  sl.PeriodDates[k] = dateNumber;
  return k;
}

}  // namespace tarvex
