// The main menu and the way features end in it.
#pragma once

#include "session/run_state.h"

namespace tarvex {

// "Show the main menu": in a multi-list run (AllListsMode 1) returns to the
// run at once; otherwise abandons whatever runs and shows the menu from its
// start (throws ToMainMenu, caught by the program's one loop).
void MainMenu(RunState& rs);

// The menu screen itself, steps 2 to 12: draws it, waits for a choice and
// runs the chosen feature. Returns when the feature returns.
void ShowMainMenu(RunState& rs);

// Puts the run back in a plain state before the menu is drawn: no
// multi-list run, no slot offset, no open files.
void EndMultiListRun(RunState& rs);

}  // namespace tarvex
