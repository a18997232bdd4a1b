// The end of a printout, when the main menu shows again: the printout goes
// to the print command as well where one is set, and row 25 says for a
// notice's time where it went, or why the command failed; or, when the
// spool failed meanwhile, that the printer was not ready.
#pragma once

#include "run/run_state.h"

namespace tarvex {

// Does nothing when nothing but paper movement was printed since the last
// call and the spool did not fail.
void HandOffPrintout(RunState& rs);

}  // namespace tarvex
