// Main-menu choice 0 and the end of a new period's price entry: the market
// indicator update and the bull/bear chart.
#pragma once

#include "shell/run_state.h"

namespace tarvex {

// `priceEntry` is true when the manual entry of a new period hands over.
void UpdateMarketIndicators(RunState& rs, bool priceEntry);

}  // namespace tarvex
