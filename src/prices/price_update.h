// Main-menu choice 2: the price-update sub-menu.
#pragma once

#include "prices/price_import.h"
#include "run/run_state.h"

namespace tarvex {

// `import` is what the downloaded-price import keeps for the run.
void UpdateStockPrices(RunState& rs, ImportScreenState& import);

}  // namespace tarvex
