// The analysis screen's run over the current list: the heading, a progress
// line per stock, and the engine's results in rs.analysis.
#pragma once

#include "run/run_state.h"

namespace tarvex {

// Analyses every stock of the current list in slot order with a progress
// line on the screen and fills rs.analysis. A list without periods gives
// the no-prices notice instead, which ends in the main menu.
void AnalyseList(RunState& rs);

}  // namespace tarvex
