// Main-menu choice 9: EPS rank and timeliness entry.
#pragma once

#include "run/run_state.h"

namespace tarvex {

void EnterEpsAndTimeliness(RunState& rs);

}  // namespace tarvex
