// The printed stock input-list form (the F2 key).
#pragma once

#include "run/run_state.h"

namespace tarvex {

// Prints the stock input-list form of lists 1, 2 and 3 and the market
// indicator form; ends in the main menu with list 3 current.
void InputListFormKey(RunState& rs);

}  // namespace tarvex
