// The buy/sell analysis of a list as CSV: the columns of the buy/sell
// report, one row per stock.
#pragma once

#include <ostream>

#include "store/analysis_results.h"
#include "store/list_csv.h"
#include "store/stock_list.h"

namespace tarvex {

// Analyses every stock of `sl` (a copy: the defaults the analysis writes
// back into EPS rank and timeliness stay out of the caller's list) and
// writes list,slot,name,ticker,action,time,projection,projected,mean,last,
// beta. A stock without prices has the action "NO PRICES" and empty
// figures; a projection of "--" has an empty projected price, a volatility
// that is not available an empty beta.
void WriteAnalysisCsv(StockList sl, const CsvNaming& naming, std::ostream& out);

}  // namespace tarvex
