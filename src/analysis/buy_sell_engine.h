// The buy/sell analysis engine: turns each stock's price history, EPS rank
// and timeliness into an action word, a projected price, the mean and last
// prices and a volatility figure.
#pragma once

#include "session/run_state.h"
#include "store/analysis_results.h"
#include "store/stock_list.h"

namespace tarvex {

// Analyses every stock of the current list in slot order with a progress
// line on the screen and fills rs.analysis. A list without periods gives
// the no-prices notice instead, which ends in the main menu.
void AnalyseList(RunState& rs);

// The computation of one stock (slot) over periods 1..PeriodCount. Fills
// the slot's results; writes the EPS rank and timeliness defaults back into
// the list when the stock has seven or more priced periods. A stock without
// any non-zero price only gets PricedPeriods 0 and volatility 0.
void AnalyseStock(StockList& list, AnalysisResults& results, int slot);

// Rounds a positive price down to a multiple of an eighth of a dollar.
float FloorToEighth(float x);

}  // namespace tarvex
