// Files of dated values, one a line, as central banks' and exchanges' data
// services publish a rate or a ratio: `DATE,VALUE` (a header and notes
// before the values are passed over). The value of a week is the latest
// one dated on or before that week's date.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "price_files/csv_price_file.h"

namespace tarvex {

struct DatedValue {
  CalendarDay day = 0;
  float value = 0;
  std::string text;    // the value as the file writes it
  std::string number;  // the same with a point for its decimal mark
  int line = 0;        // its line in the file
};

// The latest value of `path` dated on or before `day` (of two with the same
// date, the later line); no value when there is none. A line counts when
// its first field is a date (2026-12-18, 20261218, Dec 18, 2026 or
// 12/18/2026) and its second a number; the fields are separated by a comma,
// a semicolon or a tab (with a semicolon or a tab a decimal comma is read
// as a point), quotes around a field are dropped, and a value that is
// empty, "." or no number (a day without a value) is passed over. Throws
// RunFailure "cannot read PATH: REASON" for a file that cannot be read,
// is no regular file or is larger than 64 MB.
// True when `text` is a number written in full: a sign, digits with at
// most one point, an exponent, and nothing else.
bool IsWrittenNumber(std::string_view text);

std::optional<DatedValue> LatestValueOnOrBefore(const std::filesystem::path& path, CalendarDay day);

}  // namespace tarvex
