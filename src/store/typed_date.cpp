#include "store/typed_date.h"

#include <chrono>

#include "base/conversions.h"
#include "base/failure.h"
#include "store/date_window.h"

namespace tarvex {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// The number of digits from `pos` on.
std::size_t DigitRun(std::string_view s, std::size_t pos) {
  std::size_t n = 0;
  while (pos + n < s.size() && IsDigit(s[pos + n])) ++n;
  return n;
}

int DigitsValue(std::string_view s, std::size_t pos, std::size_t count) {
  int value = 0;
  for (std::size_t k = pos; k < pos + count; ++k) value = value * 10 + (s[k] - '0');
  return value;
}

// True when the text ends at `pos`, or a time of day begins there (after a
// blank or a "T").
bool EndsAt(std::string_view s, std::size_t pos) {
  return pos == s.size() || s[pos] == ' ' || s[pos] == 'T';
}

std::optional<DateParts> Checked(int year, int month, int day,
                                 const std::array<float, 13>& daysInMonth) {
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth[month]) return std::nullopt;
  return DateParts{year, month, day};
}

// The year of the text after the second slash: its digits, blanks before
// them skipped. One or two digits are a year of the date window; four are
// the year itself. No digit, three digits or five and more: no year.
std::optional<int> SlashedYear(std::string_view rest) {
  std::size_t start = 0;
  while (start < rest.size() && rest[start] == ' ') ++start;
  const std::size_t count = DigitRun(rest, start);
  if (count == 0 || count == 3 || count > 4) return std::nullopt;
  const int value = DigitsValue(rest, start, count);
  if (count <= 2) return WindowYear(value);
  return value;
}

// The month/day/year reading. The month and the day are numbers as the
// screens read them (a number beyond binary32 throws RunFailure).
TypedDateParts Slashed(std::string_view text, const std::array<float, 13>& daysInMonth) {
  const std::size_t i = text.find('/');
  const std::size_t j = i == std::string_view::npos ? i : text.find('/', i + 1);
  if (j == std::string_view::npos) return {std::nullopt, true};
  const float month = TextToNumber(text.substr(0, i));
  const float day = TextToNumber(text.substr(i + 1, j - i - 1));
  const std::optional<int> year = SlashedYear(text.substr(j + 1));
  // A month with a fraction would spill into the day digits (12.4 -> day 71).
  if (month < 1 || month > 12 || month != Floor(month)) return {};
  const int m = RoundToWhole(month);
  if (day < 1 || day > daysInMonth[m] || !year) return {};
  // A day with a fraction (20.5) lies within the month and drops it here.
  return {DateParts{*year, m, static_cast<int>(Floor(day))}, false};
}

// Year-month-day with `sep` ("-" or "/"); no value when the text does not
// have that shape, an empty TypedDateParts when it names no day.
std::optional<TypedDateParts> YearFirst(std::string_view s, char sep,
                                        const std::array<float, 13>& daysInMonth) {
  if (DigitRun(s, 0) != 4 || s.size() < 5 || s[4] != sep) return std::nullopt;
  const std::size_t mlen = DigitRun(s, 5);
  if (mlen < 1 || mlen > 2 || 5 + mlen >= s.size() || s[5 + mlen] != sep) return std::nullopt;
  const std::size_t dpos = 6 + mlen;
  const std::size_t dlen = DigitRun(s, dpos);
  if (dlen < 1 || dlen > 2 || !EndsAt(s, dpos + dlen)) return std::nullopt;
  const int year = DigitsValue(s, 0, 4);
  if (year < 1000) return TypedDateParts{};
  return TypedDateParts{
      Checked(year, DigitsValue(s, 5, mlen), DigitsValue(s, dpos, dlen), daysInMonth), false};
}

// YYYYMMDD; no value when the text is not eight digits.
std::optional<TypedDateParts> Compact(std::string_view s,
                                      const std::array<float, 13>& daysInMonth) {
  if (DigitRun(s, 0) != 8 || !EndsAt(s, 8)) return std::nullopt;
  const int year = DigitsValue(s, 0, 4);
  if (year < 1000) return TypedDateParts{};
  return TypedDateParts{Checked(year, DigitsValue(s, 4, 2), DigitsValue(s, 6, 2), daysInMonth),
                        false};
}

const std::array<float, 13>& CommandDaysInMonth() {
  static const std::array<float, 13> kDays = [] {
    StockList sl;
    sl.FillConstantTables();
    return sl.DaysInMonth;
  }();
  return kDays;
}

}  // namespace

TypedDateParts ReadDateParts(std::string_view text, const std::array<float, 13>& daysInMonth) {
  const std::string_view s = Trimmed(text);
  // A year-first text with slashes is a date only where it names a day:
  // otherwise it is read month first, as such texts always were.
  if (auto iso = YearFirst(s, '/', daysInMonth); iso && iso->parts) return *iso;
  const TypedDateParts slashed = Slashed(text, daysInMonth);
  if (!slashed.badFormat) return slashed;
  if (auto iso = YearFirst(s, '-', daysInMonth)) return *iso;
  if (auto compact = Compact(s, daysInMonth)) return *compact;
  return {std::nullopt, true};
}

namespace {

TypedDate InWindow(const TypedDateParts& typed) {
  if (!typed.parts) return {std::nullopt, typed.badFormat};
  const std::optional<int> year = TwoDigitYear(typed.parts->year);
  if (!year) return {};
  return {static_cast<float>(*year * 10000 + typed.parts->month * 100 + typed.parts->day), false};
}

}  // namespace

TypedDate ReadTypedDate(const StockList& sl, std::string_view text) {
  return InWindow(ReadDateParts(text, sl.DaysInMonth));
}

TypedDate ReadSlashedDate(const StockList& sl, std::string_view text) {
  return InWindow(Slashed(text, sl.DaysInMonth));
}

std::optional<std::int32_t> TypedCalendarDay(std::string_view text) {
  TypedDateParts typed;
  try {
    typed = ReadDateParts(text, CommandDaysInMonth());
  } catch (const RunFailure&) {
    return std::nullopt;  // a month or day beyond every number
  }
  if (!typed.parts) return std::nullopt;
  const DateParts& d = *typed.parts;
  if (d.year < 1000 || d.year > 9999) return std::nullopt;
  const std::chrono::year_month_day ymd{std::chrono::year(d.year),
                                        std::chrono::month(static_cast<unsigned>(d.month)),
                                        std::chrono::day(static_cast<unsigned>(d.day))};
  if (!ymd.ok()) return std::nullopt;
  return d.year * 10000 + d.month * 100 + d.day;
}

}  // namespace tarvex
