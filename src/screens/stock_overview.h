// The stock overview that the menus of the features show before asking
// for a stock.
#pragma once

#include "run/run_state.h"

namespace tarvex {

// Ten lines from the cursor row on: stocks 1..10, 11..20 and 21..30 in
// three columns, every number shown, with or without a name.
void ShowStockOverview(RunState& rs);

}  // namespace tarvex
