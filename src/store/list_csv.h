// The list as CSV for spreadsheets and data tools: one row per stock and
// priced period ("long"), or one row per stock with a column per period
// date ("wide"). Dates are ISO (YYYY-MM-DD, through the date window),
// prices have two decimals, names are UTF-8.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "base/utf8_text.h"
#include "store/stock_list.h"

namespace tarvex {

// What a CSV writer needs besides the list: its number, the ticker of a
// stock name (empty when the name gives none), and the Unicode character of
// a stored CP437 byte.
struct CsvNaming {
  int list = 1;
  std::function<std::string(std::string_view name)> tickerOf;
  GlyphTable glyphOf;
};

// list,slot,name,ticker,date,price: stocks 1..StockCount, periods in their
// order, unpriced periods left out. An undated period has an empty date.
void WriteListCsv(const StockList& sl, const CsvNaming& naming, std::ostream& out);

// list,slot,name,ticker and a column per period, headed by its ISO date
// (an undated period by "period N"); an unpriced period is an empty cell.
void WriteWideCsv(const StockList& sl, const CsvNaming& naming, std::ostream& out);

// reading,value: the bull/bear readings kept with list 1, the oldest first.
void WriteIndicatorCsv(const StockList& sl, std::ostream& out);

// Helpers shared by the CSV writers.
// A field as RFC 4180 wants it: quoted when it holds a comma, a quote or a
// line end, inner quotes doubled.
std::string CsvField(std::string_view text);
// A price with two decimals, rounded as the reports round it ("34.63"
// for 34.625).
std::string CentsText(double price);
// YYYY-MM-DD of a stored date; empty for no date.
std::string IsoDate(double stored);

}  // namespace tarvex
