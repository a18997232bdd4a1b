#include "reports/high_low_last.h"

namespace tarvex {

// Not built yet: the choice returns to the main menu at once.
void ShowHighLowLast(RunState&) {}

}  // namespace tarvex
