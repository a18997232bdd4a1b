// Control transfers: typed signals that move control to one place of the
// program's loop, so that screens which "end in the main menu" never nest
// calls. They are not failures.
#pragma once

#include "run/run_state.h"

namespace tarvex {

// Show the main menu from its start (screen cleared and redrawn).
struct ToMainMenu {};
// Show the stock-list selection screen.
struct ToListSelection {};
// End the program.
struct ProgramExit {};

// "Show the main menu": in a multi-list run (AllListsMode set) returns to the
// run at once; otherwise abandons whatever runs and shows the menu from its
// start (throws ToMainMenu, caught by the program's one loop).
void MainMenu(RunState& rs);

// Puts the run back in a plain state before the menu is drawn: no
// multi-list run, no slot offset, no open files.
void EndMultiListRun(RunState& rs);

}  // namespace tarvex
