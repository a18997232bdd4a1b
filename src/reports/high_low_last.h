// Main-menu choice 4: the high-low-last table (also part of the all-lists printout).
#pragma once

#include "run/run_state.h"

namespace tarvex {

void ShowHighLowLast(RunState& rs);

}  // namespace tarvex
