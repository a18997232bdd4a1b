#include "store/typed_date.h"

#include <cstdint>
#include <string_view>

#include "base/conversions.h"
#include "store/date_window.h"

namespace tarvex {

namespace {

// The stored two-digit year of the text after the second slash: its
// digits, blanks before them skipped. One or two digits are the stored year
// itself; four digits are a year of the date window, 1986..2085. No digit,
// three digits, five or more, or four outside the window: no year.
std::optional<std::int32_t> TypedYear(std::string_view rest) {
  std::size_t start = 0;
  while (start < rest.size() && rest[start] == ' ') ++start;
  std::size_t end = start;
  while (end < rest.size() && rest[end] >= '0' && rest[end] <= '9') ++end;
  const std::size_t count = end - start;
  if (count == 0 || count == 3 || count > 4) return std::nullopt;
  int value = 0;
  for (std::size_t k = start; k < end; ++k) value = value * 10 + (rest[k] - '0');
  if (count <= 2) return value;
  return TwoDigitYear(value);
}

}  // namespace

TypedDate ReadTypedDate(const StockList& sl, const std::string& text) {
  const int i = FindText(1, text, "/");
  const int j = i == 0 ? 0 : FindText(i + 1, text, "/");
  if (j == 0) return {std::nullopt, true};
  const float month = TextToNumber(LeftPart(text, i - 1));
  const float day = TextToNumber(MidPart(text, i + 1, j - i - 1));
  const std::optional<std::int32_t> year = TypedYear(MidPart(text, j + 1));

  // A month with a fraction would spill into the day digits (12.4 -> day 71).
  if (month < 1 || month > 12 || month != Floor(month)) return {};
  if (day < 1 || day > sl.DaysInMonth[RoundToWhole(month)] || !year) return {};
  // A day with a fraction (20.5) lies within the month and drops it here.
  const std::int32_t yearPart = *year * 10000;
  return {static_cast<float>(Floor(yearPart + static_cast<double>(month) * 100 + day)), false};
}

}  // namespace tarvex
