// Main-menu choice 2: the price-update sub-menu.
#pragma once

#include "run/run_state.h"

namespace tarvex {

void UpdateStockPrices(RunState& rs);

}  // namespace tarvex
