// Main-menu choice 1: the edit menu for stock names and period dates.
#pragma once

#include "run/run_state.h"

namespace tarvex {

void EditMenu(RunState& rs);

}  // namespace tarvex
