// Edit-menu item 4: corrects the date of one price period. Prices stay as
// they are and nothing is saved; the next save of another function writes
// the new date.
#pragma once

#include "run/run_state.h"

namespace tarvex {

void EditPeriodDates(RunState& rs);

}  // namespace tarvex
