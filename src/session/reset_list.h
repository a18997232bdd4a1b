// Emptying the store after a failed save of an import.
#pragma once

#include "run/run_state.h"

namespace tarvex {

// Empties stocks, prices, dates, EPS ranks, timeliness and the analysis
// action texts of slots 1..30; CurrentList and the indicator values keep
// theirs. Then shows the main menu; never returns to its caller.
[[noreturn]] void ResetList(RunState& rs);

}  // namespace tarvex
