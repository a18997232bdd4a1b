/*
 * Reads a CSV price file into closes per ticker, picks those of one stock and stores them in its
 * slot of the list.
 */
#include "prices/csv_import.h"

#include "prices/list_counts.h"
#include "prices/price_file.h"
#include "prices/weekly_closes.h"
#include "store/date_window.h"

namespace tarvex {

namespace {

bool SameTicker(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    if (up(a[i]) != up(b[i])) return false;
  }
  return true;
}

}  // namespace

CsvPrices ReadCsvPriceFile(const std::filesystem::path& file) {
  PriceLineReader reader = PriceLineReader::Open(file);
  return ReadCsvPrices(reader.ReadRest(kMaxCsvFileBytes));
}

// The pointer leads into `prices`, which must outlive it; null means no closes for the stock.
const std::vector<DailyClose>* ClosesOf(const CsvPrices& prices, std::string_view ticker,
                                        bool ownFile) {
  // Without a ticker column every close sits under one empty key; a stock's own file with a single
  // ticker is taken even when the names differ.
  if (!prices.hasTickers || (ownFile && prices.closes.size() == 1)) {
    return prices.closes.empty() ? nullptr : &prices.closes.begin()->second;
  }
  for (const auto& [name, closes] : prices.closes) {
    if (SameTicker(name, ticker)) return &closes;
  }
  return nullptr;
}

int StoreCloses(StockList& sl, int slot, const std::vector<DailyClose>& closes) {
  // The last period's date alone decides: without a real one, the file's weeks replace the list's
  // periods.
  if (!IsRealDate(sl.PeriodDates[WholePeriodCount(sl)])) return FillFreshWeeks(sl, slot, closes);
  return FillDatedPeriods(sl, slot, closes);
}

}  // namespace tarvex
