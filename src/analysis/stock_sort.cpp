#include "analysis/stock_sort.h"

namespace tarvex {

// Not built yet: the choice returns to the main menu at once.
void SortStocks(RunState&) {}

}  // namespace tarvex
