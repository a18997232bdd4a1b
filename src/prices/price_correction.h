// The edit screen of a period that already holds prices: corrections of
// single prices and the adjustment of a stock's history for a split.
#pragma once

#include "run/run_state.h"

namespace tarvex {

// Shows every stock's price in period `period` and lets the user correct
// them or adjust a stock's periods 1..`period` for a split. Leaving with
// ENTER saves the list when a price was changed, else goes to the main menu.
void EditPeriodPrices(RunState& rs, int period);

}  // namespace tarvex
