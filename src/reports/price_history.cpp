#include "reports/price_history.h"

namespace tarvex {

// Not built yet: the choice returns to the main menu at once.
void PrintPriceHistory(RunState&) {}

}  // namespace tarvex
