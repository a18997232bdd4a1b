// Main-menu choice 5: the buy/sell analysis menu and reports.
#pragma once

#include "run/run_state.h"

namespace tarvex {

void BuySellAnalysis(RunState& rs);

}  // namespace tarvex
