// Dates as people type them, read without a screen: the one reading of
// the screens' DATE prompts and of the commands' date options. The screens
// tell its faults; the .DAT price files read their slashed dates with it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "store/stock_list.h"

namespace tarvex {

// A day as typed, the year in full.
struct DateParts {
  int year = 0;
  int month = 0;
  int day = 0;
};

struct TypedDateParts {
  std::optional<DateParts> parts;
  // Why there are none: the text has the shape of no date form (an invalid
  // format), else it names no day (an invalid date).
  bool badFormat = false;
};

// The forms, blanks around the text ignored:
//   month/day/year   the year of one or two digits (through the date window)
//                    or of four; blanks before each number are skipped, a
//                    day's fraction is dropped and whatever follows the
//                    year's digits is ignored;
//   year-month-day   ISO, four-digit year, dashes or slashes, and
//   YYYYMMDD         both followed by nothing, or by a blank or a "T" that
//                    starts a time of day.
// A text of the shape of one of them that names no day is an invalid date;
// a text of no shape (no two slashes and none of the other forms) an
// invalid format: so is a month-first date with dashes (12-18-2026), whose
// shape is the day-first one of price files (18-12-2026); a dashed date is
// read year first only. The day is checked against `daysInMonth` (1..12): the
// list's constant table, where February has 29 days in every year. A
// slashed month or day beyond the binary32 range throws RunFailure (the
// screens' failure handling takes it, as for any number typed).
TypedDateParts ReadDateParts(std::string_view text, const std::array<float, 13>& daysInMonth);

struct TypedDate {
  // The date as the whole number YYMMDD; no value when the text is none.
  std::optional<float> date;
  bool badFormat = false;  // as in TypedDateParts
};

// A date typed at a screen's prompt: any of the forms, the year within the
// date window (1986..2085), else an invalid date.
TypedDate ReadTypedDate(const StockList& sl, std::string_view text);

// The dated line of a .DAT price file: the month/day/year form alone.
TypedDate ReadSlashedDate(const StockList& sl, std::string_view text);

// A date given to a command (--date, --from, --to): any of the forms, as
// YYYYMMDD of a real calendar day (February 29 only in leap years) of any
// four-digit year; no value when it is none.
std::optional<std::int32_t> TypedCalendarDay(std::string_view text);

}  // namespace tarvex
