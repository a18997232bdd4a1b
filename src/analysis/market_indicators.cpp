#include "analysis/market_indicators.h"

namespace tarvex {

// Not built yet: the choice returns to the main menu at once.
void UpdateMarketIndicators(RunState&, bool) {}

}  // namespace tarvex
