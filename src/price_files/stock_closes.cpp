/*
 * Reads one stock's daily closes from its own price file. ReadStockOwnFile goes from ticker to
 * file to closes, taking CSV files through ReadCsvPriceFile and others through ReadDatCloses,
 * which drives a PriceFile line by line. A step that fails with a RunFailure or finds nothing
 * leaves its reason in `problem`, so an empty `problem` means there are closes.
 */
#include "price_files/stock_closes.h"

#include "base/failure.h"
#include "price_files/csv_import.h"
#include "price_files/price_file.h"
#include "price_files/price_file_name.h"
#include "price_files/weekly_closes.h"
#include "store/typed_date.h"

namespace tarvex {

std::vector<DailyClose> ReadDatCloses(const StockList& sl, const std::filesystem::path& path) {
  PriceLineReader lines = PriceLineReader::Open(path);
  PriceFile file(lines, [&sl](const std::string& line) { return ReadSlashedDate(sl, line).date; });
  // The order matters: AnalyseFormat and FirstDate work on the line kept here, and NextLine relies
  // on the style AnalyseFormat sets.
  file.FindFirstDataLine();
  file.AnalyseFormat();
  std::vector<DailyClose> closes;
  // A line without a calendar day, or with a price of zero or below, is dropped silently. A price
  // out of range still throws, since Price runs before the date is looked at.
  const auto keep = [&closes](float date, float price) {
    const std::optional<CalendarDay> day = DayOf(date);
    if (day && price > 0) closes.push_back({*day, price});
  };
  keep(file.FirstDate(), file.Price());
  while (!file.AtEnd()) {
    // NextLine has to run before Price, which reads the line and column it sets; as two arguments
    // of one call their order would not be fixed.
    const float date = file.NextLine();
    keep(date, file.Price());
  }
  SortByDayKeepingLast(closes);
  return closes;
}

std::string SkippedRowsText(const std::string& file, int skippedRows, int eventRows) {
  if (skippedRows <= 0) return "";
  std::string text = file + ": " + std::to_string(skippedRows) +
                     (skippedRows == 1 ? " row" : " rows") + " skipped";
  if (eventRows > 0) {
    text += " (" + std::to_string(eventRows) +
            (eventRows == 1 ? " of them an event" : " of them events") + ")";
  }
  return text;
}

std::string NoTickerProblem() { return "no ticker in the name"; }

std::string NoFileProblem(const std::string& ticker) {
  return "no file " + ticker + ".DAT or " + ticker + ".CSV";
}

std::string NoRowsProblem(const std::string& ticker) { return "no rows for " + ticker; }

std::string UnreadFileProblem(const std::exception& failure) {
  return std::string("file not read: ") + failure.what();
}

StockCloses ReadStockOwnFile(const StockList& sl, const std::filesystem::path& folder,
                             const std::string& stockName, CloseColumn close) {
  StockCloses src;
  const std::optional<std::string> ticker = TickerOf(stockName);
  if (!ticker) {
    src.problem = NoTickerProblem();
    return src;
  }
  std::filesystem::path path;
  try {
    path = LocatePriceFile(folder, "", stockName);
  } catch (const RunFailure&) {
    src.problem = NoFileProblem(*ticker);
    return src;
  }
  // Set before reading, so that a file that fails to read is still named in the result.
  src.file = path.filename().string();
  try {
    if (IsCsvFile(path)) {
      const CsvPrices prices = ReadCsvPriceFile(path, close);
      const std::vector<DailyClose>* closes = ClosesOf(prices, *ticker, true);
      // The row counts stay 0 on this path, as they are copied only once the ticker has rows.
      if (!closes) {
        src.problem = NoRowsProblem(*ticker);
        return src;
      }
      src.closes = *closes;
      src.skippedRows = prices.skippedRows;
      src.eventRows = prices.eventRows;
    } else {
      src.closes = ReadDatCloses(sl, path);
    }
  } catch (const RunFailure& e) {
    src.problem = UnreadFileProblem(e);
    return src;
  }
  if (src.closes.empty()) src.problem = "no prices in the file";
  return src;
}

}  // namespace tarvex
