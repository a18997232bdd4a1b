// The event keys: F1 sends a form feed, F2 prints the input form of all lists.
#pragma once

#include "session/run_state.h"

namespace tarvex {

// F1: form feed on the printer, "FORM FEED SENT" on row 25, a beep; returns.
void FormFeedKey(RunState& rs);
// F2: prints the stock input-list form of lists 1, 2 and 3 and the market
// indicator form; ends in the main menu with list 3 current.
void InputListFormKey(RunState& rs);

}  // namespace tarvex
