// Price files as quote sites, brokers and spreadsheets export them: comma-,
// semicolon- or tab-separated text with a header row that names the
// columns (or, for a file of date and close only, without one). Only the
// dates, the closing prices and (in a file of many stocks) the tickers are
// read; the closes come back sorted by date, one per day.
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

#include "price_files/csv_dates.h"
#include "price_files/price_line_error.h"

namespace tarvex {

struct DailyClose {
  CalendarDay day;
  float close;
};

// Sorts closes by day, keeping one close a day: of two on the same day, the
// later one in the file.
void SortByDayKeepingLast(std::vector<DailyClose>& closes);

// Which close a file's rows give: the Close column (Adj Close only when
// there is none), or the adjusted close where the file has one.
enum class CloseColumn { Close, Adjusted };

// A CSV file the reader cannot use (prices/price_line_error.h).
using CsvError = PriceLineError;

struct CsvPrices {
  DateForm dateForm = DateForm::Iso;
  char separator = ',';
  // True when the file names its tickers (a ticker column, or one of the
  // wide layouts); the closes are then by ticker (in capitals), otherwise
  // all under "".
  bool hasTickers = false;
  std::map<std::string, std::vector<DailyClose>> closes;
  // Rows without a price (empty, "null", "-", not a number, out of range)
  // or dated more than a week after today, and event rows; in the wide
  // layouts each such cell counts, and a row per stock without a ticker.
  int skippedRows = 0;
  // Of them, the rows that tell an event ("0.22 Dividend").
  int eventRows = 0;
};

// Reads a price file:
// - A UTF-8 byte-order mark is passed over; lines end in LF or CR LF;
//   fields are quoted as RFC 4180 has it (a quoted field may hold the
//   separator, a line end and doubled quotes).
// - A file that begins (after a byte-order mark and blanks) with
//   "<!DOCTYPE html" or "<html" is a web page and throws CsvError.
// - The first line that is not blank is the header. Its separator is the
//   one of ",", ";" and tab it holds most of. The date column is the first
//   named Date, Datum, Day, Timestamp or Time (in that order of preference);
//   the price column Close, Close/Last, Price, Last or Closing Price, or Adj
//   Close when none of them is there; the ticker column Ticker, Symbol or
//   Code. Names are compared without case, blanks and punctuation.
// - Layouts: with a price column, a row per day (and ticker). With a date
//   column and no price or ticker column, every other named column is a
//   ticker's (a column per ticker), unless the header names two kinds of
//   day bar (Open, High, Low, Volume...): then the price column is missing. With a
//   ticker column and no date or price column, a row per stock and every
//   column headed by a date a period's (as `export --format wide` writes
//   it); the dates of the header take one form as a column of dates does.
// - A first line whose first field is a date is no header: the file is a
//   row of date and close per line, its separator the first of the found
//   one, tab, "," and ";" that splits the first line so.
// - A row whose field (other than the date) is a number and a word ending
//   in "Dividend" or "Split" ("0.22 Dividend", "2:1 Stock Split") tells an
//   event: it is skipped and counted, whatever its fields.
// - Numbers: with the ";" separator the comma is the decimal mark and dots
//   group thousands ("1.234,50"; "1234.50" without a comma keeps its point);
//   otherwise the point is, and commas group thousands ("1,234.50"),
//   unless a price of the file has a comma that cannot group them ("9,50"):
//   then the comma is the decimal mark of the whole file. A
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
// A header without a date or a price column (in a row per stock: without
// a column headed by a date), a first line of a date and more than a close,
// a row with more fields than the header (a number with an unquoted thousands comma splits its
// row), a row too short to reach its columns, an unreadable date, an unclosed quote or a file
// without data rows throws CsvError.
CsvPrices ReadCsvPrices(std::string_view bytes, CloseColumn close = CloseColumn::Close);
// The same from the first `size` bytes of an open regular file, read in
// chunks.
CsvPrices ReadCsvPrices(int fd, std::size_t size, CloseColumn close = CloseColumn::Close);

}  // namespace tarvex
