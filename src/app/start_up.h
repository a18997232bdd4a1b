// Start-up, the stock-list selection and the exit.
#pragma once

#include <string>

#include "run/control_transfers.h"
#include "run/run_state.h"

namespace tarvex {

// The one-line version banner of the title screen (at most 27 characters).
inline const std::string kVersionBanner = "Stock list advisor v1.0";

// Constant tables, console set-up, event keys, the title; the list
// selection follows (the program loop runs it).
void StartUp(RunState& rs);
// The stock-list selection screen. Returns to show the main menu (ENTER);
// a chosen list is loaded, and the load ends in the main menu.
void SelectStockList(RunState& rs);
// Clears the screen and ends the program (throws ProgramExit).
[[noreturn]] void ExitProgram(RunState& rs);

}  // namespace tarvex
