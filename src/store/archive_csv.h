// The archived weeks as CSV, in the forms of the list's CSV (list_csv.h):
// one row per stock and week ("long"), or one row per stock with a column
// per date ("wide"). Dates are ISO, prices have two decimals, names UTF-8.
#pragma once

#include <ostream>
#include <vector>

#include "store/list_csv.h"
#include "store/price_archive.h"

namespace tarvex {

// A stock and the weeks of it to write.
struct StockHistory {
  ArchivedStock stock;
  std::vector<ArchivedWeek> weeks;  // oldest first
};

// list,name,ticker,date,price,source: each stock's weeks, the oldest first,
// with the list and the name it had that week. naming.list is not used.
void WriteHistoryCsv(const std::vector<StockHistory>& stocks, const CsvNaming& naming,
                     std::ostream& out);

// list,name,ticker and a column per date that any of the stocks has, the
// oldest first; the list and name are those of the stock's newest week; a
// date the stock has no price for is an empty cell.
void WriteWideHistoryCsv(const std::vector<StockHistory>& stocks, const CsvNaming& naming,
                         std::ostream& out);

}  // namespace tarvex
