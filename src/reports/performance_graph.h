// Main-menu choice 3: the performance graph.
#pragma once

#include "run/run_state.h"

namespace tarvex {

void GraphStockPerformance(RunState& rs);

}  // namespace tarvex
