/*
 * Exports a stock list as CSV in three forms: a row per stored price, a row per stock with a
 * column per period, and the indicator readings. The writers walk their tables from index 1 up to
 * the stored count, cut to the table's limit. A price of 0 means no price: the long form skips it,
 * the wide form leaves its cell empty.
 */
#include "store/list_csv.h"

#include <cmath>
#include <cstdio>

#include "base/conversions.h"
#include "store/date_window.h"

namespace tarvex {

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) {
    // A quote inside a quoted field is doubled: A"B becomes "A""B".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string CentsText(double price) {
  // The program's own rounding of the binary32 value, as the reports show it.
  static const std::string kPattern = std::string(39, '#') + ".##";
  // 39 places hold any finite binary32 value (at most about 3.4e38); leading blanks are cut off
  // below.
  const std::string text = FormatPattern(kPattern, price);
  return text.substr(text.find_first_not_of(' '));
}

// 70105 splits into 7, 1 and 5 and gives 2007-01-05; a number that is no real date gives an empty
// text.
std::string IsoDate(double stored) {
  if (!IsRealDate(stored)) return "";
  const int whole = static_cast<int>(stored);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", WindowYear(whole / 10000), whole / 100 % 100,
                whole % 100);
  return text;
}

namespace {

// Counts are stored as float. With a limit of 30, -1 gives 0 and 31 gives 30, so a bad count
// cannot carry the loops past the limit.
int Count(float n, int limit) {
  const int whole = RoundToWhole(n);
  return whole < 0 ? 0 : (whole > limit ? limit : whole);
}

// list,slot,name,ticker of a stock, without the line end.
std::string StockFields(const StockList& sl, const CsvNaming& naming, int slot) {
  const std::string& name = sl.StockNames[slot];
  return std::to_string(naming.list) + "," + std::to_string(slot) + "," +
         CsvField(Utf8Text(name, naming.glyphOf)) + "," +
         CsvField(Utf8Text(naming.tickerOf(name), naming.glyphOf));
}

}  // namespace

void WriteListCsv(const StockList& sl, const CsvNaming& naming, std::ostream& out) {
  out << "list,slot,name,ticker,date,price\r\n";
  const int stocks = Count(sl.StockCount, kMaxStocks);
  const int periods = Count(sl.PeriodCount, kMaxPeriods);
  for (int s = 1; s <= stocks; ++s) {
    const std::string stock = StockFields(sl, naming, s);
    for (int p = 1; p <= periods; ++p) {
      const float price = sl.PriceTable[s][p];
      if (price == 0) continue;
      out << stock << ',' << IsoDate(sl.PeriodDates[p]) << ',' << CentsText(price) << "\r\n";
    }
  }
}

void WriteWideCsv(const StockList& sl, const CsvNaming& naming, std::ostream& out) {
  const int stocks = Count(sl.StockCount, kMaxStocks);
  const int periods = Count(sl.PeriodCount, kMaxPeriods);
  out << "list,slot,name,ticker";
  for (int p = 1; p <= periods; ++p) {
    const std::string date = IsoDate(sl.PeriodDates[p]);
    // An undated period still needs a heading, or later columns would shift; the third becomes
    // "period 3".
    out << ',' << (date.empty() ? "period " + std::to_string(p) : date);
  }
  out << "\r\n";
  for (int s = 1; s <= stocks; ++s) {
    out << StockFields(sl, naming, s);
    for (int p = 1; p <= periods; ++p) {
      const float price = sl.PriceTable[s][p];
      // Written even without a price, to keep the cells under their dates.
      out << ',';
      if (price != 0) out << CentsText(price);
    }
    out << "\r\n";
  }
}

void WriteIndicatorCsv(const StockList& sl, std::ostream& out) {
  out << "reading,value\r\n";
  // IndicatorState[4] serves as the number of readings.
  const int count = Count(sl.IndicatorState[4], kHistory - 1);
  for (int k = 1; k <= count; ++k) {
    char value[32];
    std::snprintf(value, sizeof value, "%g", static_cast<double>(sl.IndicatorHistory[k]));
    out << k << ',' << value << "\r\n";
  }
}

}  // namespace tarvex
