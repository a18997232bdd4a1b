// The main menu: its screen and the dispatch into the features.
#pragma once

#include "run/run_state.h"

namespace tarvex {

// The menu screen itself, steps 2 to 12: draws it, waits for a choice and
// runs the chosen feature. Returns when the feature returns.
void ShowMainMenu(RunState& rs);

}  // namespace tarvex
