// Any bytes as a CSV price file, read by the CSV reader and stored into a
// list without dated periods and into a dated one.
//
// The reader either refuses the file with a line that exists in it, or
// gives closes by ticker that are real days in ascending order, one per
// day, each a finite price above 0; stored, they leave the list's counts
// within the tables and its dates real and in order.
#include <cmath>
#include <string>

#include "fuzz_support.h"
#include "price_files/csv_import.h"
#include "price_files/weekly_closes.h"
#include "store/date_window.h"
#include "store/price_rule.h"

namespace {

using namespace tarvex;
using namespace tarvex::fuzzing;

int LineCount(std::string_view text) {
  int lines = 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
      ++lines;
    }
  }
  return lines;
}

void CheckStored(const StockList& sl) {
  const int count = static_cast<int>(sl.PeriodCount);
  FUZZ_CHECK(count >= 1 && count <= kMaxPeriods);
  for (int p = 1; p <= count; ++p) {
    FUZZ_CHECK(IsRealDate(sl.PeriodDates[p]));
    if (p > 1) FUZZ_CHECK(DateBefore(sl.PeriodDates[p - 1], sl.PeriodDates[p]));
    FUZZ_CHECK(std::isfinite(sl.PriceTable[1][p]) && sl.PriceTable[1][p] >= 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = AsText(data, size);
  CsvPrices prices;
  try {
    prices = ReadCsvPrices(text);
  } catch (const CsvError& e) {
    FUZZ_CHECK(e.line >= 0 && e.line <= LineCount(text));
    return 0;
  }
  for (const auto& [ticker, closes] : prices.closes) {
    FUZZ_CHECK(prices.hasTickers != ticker.empty());
    FUZZ_CHECK(!closes.empty());
    for (std::size_t i = 0; i < closes.size(); ++i) {
      FUZZ_CHECK(ParseDay(std::to_string(closes[i].day), DateForm::Compact) == closes[i].day);
      FUZZ_CHECK(std::isfinite(closes[i].close) && closes[i].close > 0);
      FUZZ_CHECK(!StoredPriceOutOfRange(closes[i].close));
      if (i > 0) FUZZ_CHECK(closes[i - 1].day < closes[i].day);
    }
    // Into a list without dated periods, and into one dated every week of
    // 2026 from its first Friday.
    StockList fresh;
    fresh.StockCount = 1;
    fresh.PeriodCount = 52;
    try {
      StoreCloses(fresh, 1, closes);
      CheckStored(fresh);
    } catch (const RunFailure&) {
      // No day of the file lies within the date window.
      FUZZ_CHECK(fresh.PeriodCount == 52);
    }
    StockList dated;
    dated.StockCount = 1;
    dated.PeriodCount = 52;
    CalendarDay day = 20260102;
    for (int p = 1; p <= 52; ++p, day = AddDays(day, 7)) dated.PeriodDates[p] = *StoredDate(day);
    const int filled = StoreCloses(dated, 1, closes);
    FUZZ_CHECK(filled >= 0 && filled <= 52);
    CheckStored(dated);
  }
  return 0;
}
