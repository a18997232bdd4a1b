// A stock's daily closes read from its price file: shared by the batch
// import and the backtest. (The dates the commands take as typed are
// store/typed_date.h's TypedCalendarDay.)
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "price_files/csv_price_file.h"
#include "store/stock_list.h"
#include "store/typed_date.h"

namespace tarvex {

// The closes of a blank-separated .DAT file, sorted by day; the slashed
// dates are read as the typed price entry reads them (`sl` gives the days
// of the months). Throws RunFailure when the file cannot be read.
std::vector<DailyClose> ReadDatCloses(const StockList& sl, const std::filesystem::path& path);

// A stock's own price file in a folder, found by the ticker in its name
// (TICKER.DAT, else TICKER.CSV, without regard to case), and its closes;
// or why there are none.
struct StockCloses {
  std::string file;  // the file's name, "" when there is none
  std::vector<DailyClose> closes;
  std::string problem;
  // Rows of a CSV file passed over (no price, dated ahead, an event), and
  // of them the events.
  int skippedRows = 0;
  int eventRows = 0;
};
// "CHPS.CSV: 3 rows skipped (2 of them events)": what a CSV file's reader
// passed over, for the import to say; empty when it passed over nothing.
std::string SkippedRowsText(const std::string& file, int skippedRows, int eventRows);
// What both imports say of a stock whose price file gives no closes: a
// name without a ticker, no file for the ticker, no rows for it in the
// file, or the reason the file could not be read (with its line).
std::string NoTickerProblem();
std::string NoFileProblem(const std::string& ticker);
std::string NoRowsProblem(const std::string& ticker);
std::string UnreadFileProblem(const std::exception& failure);

// `close`: which close a CSV file gives.
StockCloses ReadStockOwnFile(const StockList& sl, const std::filesystem::path& folder,
                             const std::string& stockName, CloseColumn close = CloseColumn::Close);

}  // namespace tarvex
