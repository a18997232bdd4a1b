// A date typed as MM/DD/YY or MM/DD/YYYY, read without a screen: the
// screens tell its faults, the price files read their dates with it.
#pragma once

#include <optional>
#include <string>

#include "store/stock_list.h"

namespace tarvex {

struct TypedDate {
  // The date as the whole number YYMMDD; no value when the text is none.
  std::optional<float> date;
  // Why there is none: the text lacks its two slashes (an invalid format),
  // else it names no day (an invalid date).
  bool badFormat = false;
};

// A four-digit year must lie within the date window (1986..2085); a year of
// no digit, of three, or of five or more is an invalid date. The days of
// each month are the list's constant table.
TypedDate ReadTypedDate(const StockList& sl, const std::string& text);

}  // namespace tarvex
