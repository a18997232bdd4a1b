// The event keys: F1 sends a form feed, F2 prints the input form of all lists.
#pragma once

#include "run/run_state.h"

namespace tarvex {

// F1: form feed on the printer, "FORM FEED SENT" on row 25, a beep; returns.
void FormFeedKey(RunState& rs);
// Sets up the console's event keys: F1 as above, F2 the printed input form
// (reports/input_list_form.h).
void SetUpEventKeys(RunState& rs);

}  // namespace tarvex
