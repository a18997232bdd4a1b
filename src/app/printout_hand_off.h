// The end of a printout, when the main menu shows again: the printout goes
// to the print command as well where one is set, and row 25 says for a
// notice's time where it went, or why the command failed.
#pragma once

#include "session/run_state.h"

namespace tarvex {

// Does nothing when nothing but paper movement was printed since the last
// call.
void HandOffPrintout(RunState& rs);

}  // namespace tarvex
