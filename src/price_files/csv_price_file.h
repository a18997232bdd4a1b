// Price files as quote sites and brokers export them: comma-, semicolon- or
// tab-separated text with a header row that names the columns. Only the
// date, the closing price and (in a file of many stocks) the ticker are
// read; the rows come back sorted by date, one per day.
//
// No screen: the reader takes the file's bytes (or an open file, read in
// chunks) and gives its daily closes, or a CsvError with the number of the
// first line it cannot read.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "price_files/price_line_error.h"

namespace tarvex {

// A calendar day as the number YYYYMMDD (20261218).
using CalendarDay = std::int32_t;

struct DailyClose {
  CalendarDay day;
  float close;
};

// Sorts closes by day, keeping one close a day: of two on the same day, the
// later one in the file.
void SortByDayKeepingLast(std::vector<DailyClose>& closes);

// The ways a date is written in a file:
//   Iso         2026-12-18 (also 2026/12/18), a time after it is ignored
//   Compact     20261218
//   MonthFirst  12/18/2026 or 12/18/26 (US)
//   DayFirst    18/12/2026 or 18/12/26
//   Dotted      18.12.2026 or 18.12.26
//   MonthName   Dec 18, 2026, 18 Dec 2026, 18-Dec-2026, December 18 2026
// A two-digit year lies within the date window (86..99 are 1986..1999,
// 00..85 2000..2085).
enum class DateForm { Iso, Compact, MonthFirst, DayFirst, Dotted, MonthName };

// The day a text names in the given form, or no value.
std::optional<CalendarDay> ParseDay(std::string_view text, DateForm form);

// Which close a file's rows give: the Close column (Adj Close only when
// there is none), or the adjusted close where the file has one.
enum class CloseColumn { Close, Adjusted };

// A CSV file the reader cannot use (prices/price_line_error.h).
using CsvError = PriceLineError;

struct CsvPrices {
  DateForm dateForm = DateForm::Iso;
  char separator = ',';
  // True when the file has a ticker column; the closes are then by ticker
  // (in capitals), otherwise all under "".
  bool hasTickers = false;
  std::map<std::string, std::vector<DailyClose>> closes;
  // Rows without a price (empty, "null", "-", not a number, out of range)
  // or dated more than a week after today.
  int skippedRows = 0;
};

// Reads a price file:
// - A UTF-8 byte-order mark is passed over; lines end in LF or CR LF;
//   fields are quoted as RFC 4180 has it (a quoted field may hold the
//   separator, a line end and doubled quotes).
// - The first line that is not blank is the header. Its separator is the
//   one of ",", ";" and tab it holds most of. The date column is the first
//   named Date, Datum, Day, Timestamp or Time (in that order of preference);
//   the price column Close, Close/Last, Price, Last or Closing Price, or Adj
//   Close when none of them is there; the ticker column Ticker, Symbol or
//   Code. Names are compared without case, blanks and punctuation.
// - Numbers: with the ";" separator the comma is the decimal mark and dots
//   group thousands ("1.234,50"; "1234.50" without a comma keeps its point);
//   otherwise the point is, and commas group thousands ("1,234.50"). A
//   leading "$" is passed over. A price that is empty, "null", "-", not a
//   number, not above 0 or above 999,999.99 skips its row (counted).
// - Dates: one form for the whole file, the one in which every row's date
//   is a real day. When two fit (03/04/2026), the one that puts the rows of
//   every ticker in ascending or descending order wins; when both or
//   neither do, the US form (MonthFirst).
// - A row dated more than a week after today is skipped (counted).
// - The closes are sorted by date; of two rows with the same date the later
//   one in the file counts.
// - The bytes are read twice, a row at a time (the date form first, then
//   the closes): nothing but the closes is kept, and a field is kept up to
//   4,096 characters (a longer date or price is not readable).
// A header without a date or a price column, a row with more fields than
// the header (a number with an unquoted thousands comma splits its row), a
// row too short to reach its columns, an unreadable date, an unclosed quote
// or a file without data rows throws CsvError.
CsvPrices ReadCsvPrices(std::string_view bytes, CloseColumn close = CloseColumn::Close);
// The same from the first `size` bytes of an open regular file, read in
// chunks.
CsvPrices ReadCsvPrices(int fd, std::size_t size, CloseColumn close = CloseColumn::Close);

}  // namespace tarvex
