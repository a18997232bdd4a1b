#include "prices/price_update.h"

namespace tarvex {

// Not built yet: the choice returns to the main menu at once.
void UpdateStockPrices(RunState&) {}

}  // namespace tarvex
