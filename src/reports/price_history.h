// Main-menu choice 7: the price history printout.
#pragma once

#include "run/run_state.h"

namespace tarvex {

void PrintPriceHistory(RunState& rs);

}  // namespace tarvex
