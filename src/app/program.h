// The whole run: start-up, list selection, the main menu loop and exit.
#pragma once

#include "run/control_transfers.h"
#include "run/run_state.h"

namespace tarvex {

// Runs the program until ESC in the main menu. The one place that catches
// the control transfers (ToMainMenu, ToListSelection) and the failures that
// the main menu's failure handling takes.
void RunProgram(RunState& rs);

}  // namespace tarvex
