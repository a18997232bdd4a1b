// Main-menu choice 6: sorting the current list or all lists.
#pragma once

#include "run/run_state.h"

namespace tarvex {

void SortStocks(RunState& rs);

}  // namespace tarvex
