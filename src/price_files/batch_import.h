// The weekly run without a screen: a new period of prices added to a list
// from the price files in a folder (or one file of many stocks), saved,
// and told as a table.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace tarvex {

// Exit statuses of the batch import.
constexpr int kImportComplete = 0;    // every stock got a price
constexpr int kImportIncomplete = 1;  // saved; some stocks got none
constexpr int kImportRefused = 2;     // nothing saved

struct BatchImportOptions {
  // The folder of the list files DATA1.LIS .. DATA3.LIS.
  std::filesystem::path listFolder;
  int list = 1;
  // The date of the new period as typed: MM/DD/YY, MM/DD/YYYY, YYYY-MM-DD
  // or YYYYMMDD. Without it, the latest trading day in the files.
  std::optional<std::string> date;
  // The folder of the stocks' price files (TICKER.DAT, else TICKER.CSV);
  // the list folder without it.
  std::optional<std::filesystem::path> prices;
  // One CSV file that names the tickers of many stocks (a ticker column,
  // a column per ticker, or a row per stock as the wide export writes it)
  // for every stock of the list, in place of the files in the folder.
  std::optional<std::filesystem::path> file;
};

// Loads the list, reads every stock's prices and, for a list with dated
// periods, adds the period of the date placed as the typed price entry
// places it (the oldest dropped when 52 are held; a date not after the
// last period is refused), each stock taking the close of its last trading
// day on or before the date and no more than six days before it (a stock
// without one has 0). A list without dated periods gets the files' last 52
// weeks instead. The default date, the latest trading day of the files,
// must lie in the same week for every file, else the run is refused. Saves
// the list atomically, then writes to `out` a table of stock, the ticker
// looked for (store/stock_ticker.h), file, date used, price and what was
// missing, then the stocks whose action changed
// from the list's advice before the import to its advice after it
// (advice/changed_advice.h: "Advice changed in list 1 from the period of
// ... to that of ...:" and a line per stock with the action before, the
// action now and the projection now), or the one line that says nothing
// changed. When something changed and `changedAdvice` is given, it gets
// those lines. Refusals and failures go to `err`. Returns one of the exit
// statuses above.
int RunBatchImport(const BatchImportOptions& options, std::ostream& out, std::ostream& err,
                   std::string* changedAdvice = nullptr);

}  // namespace tarvex
