#include "reports/performance_graph.h"

namespace tarvex {

// Not built yet: the choice returns to the main menu at once.
void GraphStockPerformance(RunState&) {}

}  // namespace tarvex
