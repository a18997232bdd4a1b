/*
 * Converts dates between the stored float YYMMDD, the integer day YYYYMMDD and ISO text, with the
 * integer as the middle form.
 */
#include "store/archive_dates.h"

#include <cstdio>

#include "store/date_window.h"

namespace tarvex {

std::string ArchiveDate(float stored) { return ArchiveDay(DateOrder(stored)); }

std::string ArchiveDay(std::int32_t day) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", static_cast<int>(day / 10000),
                static_cast<int>(day / 100 % 100), static_cast<int>(day % 100));
  return text;
}

std::int32_t DayOfArchiveDate(const std::string& text) {
  int y = 0, m = 0, d = 0;
  char tail = 0;
  // The trailing %c must stay unmatched: a count of 3 means nothing follows the day.
  if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3) {
    return 0;
  }
  return y * 10000 + m * 100 + d;
}

float StoredDateOfDay(std::int32_t day) {
  const std::optional<int> yy = TwoDigitYear(static_cast<int>(day / 10000));
  if (!yy) return 0;
  // With yy 24, day 20240315 gives 240000 + 315 = 240315, which a float holds exactly.
  const float stored = static_cast<float>(*yy * 10000 + day % 10000);
  return IsRealDate(stored) ? stored : 0;
}

}  // namespace tarvex
