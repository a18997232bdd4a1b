#include "analysis/buy_sell_reports.h"

namespace tarvex {

// Not built yet: the choice returns to the main menu at once.
void BuySellAnalysis(RunState&) {}

}  // namespace tarvex
