#include "maintenance/eps_timeliness.h"

namespace tarvex {

// Not built yet: the choice returns to the main menu at once.
void EnterEpsAndTimeliness(RunState&) {}

}  // namespace tarvex
