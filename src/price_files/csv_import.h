// A CSV price file read into a stock's prices: the file from disk, the
// closes of one ticker, and where they go in the list.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "price_files/csv_price_file.h"
#include "price_files/price_file.h"
#include "store/stock_list.h"

namespace tarvex {

// Reads a CSV price file: only a regular file is read, of at most
// kMaxPriceFileBytes (prices/price_file.h). A missing, unreadable or too large file throws
// RunFailure, one the reader refuses CsvError.
CsvPrices ReadCsvPriceFile(const std::filesystem::path& file,
                           CloseColumn close = CloseColumn::Close);

// The closes of `ticker` (matched without case) in a file that names its
// tickers. A file that names none holds a single stock's closes; so does the
// stock's own file (`ownFile`, named after its ticker) when it names one
// ticker only. Null when the file has none for the stock.
const std::vector<DailyClose>* ClosesOf(const CsvPrices& prices, std::string_view ticker,
                                        bool ownFile);

// The closes into the stock of `slot`: a list whose last counted period
// has no real date takes the file's last 52 weeks as its periods; a dated
// list gets the close of each dated period. Returns the number of periods
// that got a close.
int StoreCloses(StockList& sl, int slot, const std::vector<DailyClose>& closes);

}  // namespace tarvex
