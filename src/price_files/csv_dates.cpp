#include "price_files/csv_dates.h"

#include <array>
#include <chrono>
#include <vector>

#include "store/date_window.h"

namespace tarvex {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A run of digits from `pos`, at most `maxLen` of them; moves `pos` past it.
std::optional<int> Digits(std::string_view s, std::size_t& pos, std::size_t minLen,
                          std::size_t maxLen, std::size_t* length = nullptr) {
  const std::size_t start = pos;
  int value = 0;
  while (pos < s.size() && IsDigit(s[pos]) && pos - start < maxLen) {
    value = value * 10 + (s[pos] - '0');
    ++pos;
  }
  // A longer run of digits than allowed is no match.
  if (pos < s.size() && IsDigit(s[pos])) return std::nullopt;
  if (pos - start < minLen) return std::nullopt;
  if (length) *length = pos - start;
  return value;
}

std::optional<CalendarDay> MakeDay(int year, int month, int day) {
  const std::chrono::year_month_day ymd{std::chrono::year(year),
                                        std::chrono::month(static_cast<unsigned>(month)),
                                        std::chrono::day(static_cast<unsigned>(day))};
  if (year < 1000 || year > 9999 || month < 1 || month > 12 || day < 1 || !ymd.ok()) {
    return std::nullopt;
  }
  return year * 10000 + month * 100 + day;
}

// A year of four digits as it stands, of two within the date window.
std::optional<int> FullYear(int value, std::size_t length) {
  if (length == 4) return value;
  if (length == 2) return WindowYear(value);
  return std::nullopt;
}

// The date part of a field: up to a blank (and for the ISO forms a "T")
// that starts the time of day.
std::string_view DatePart(std::string_view text, bool isoTime) {
  std::size_t end = text.find(' ');
  if (isoTime) end = std::min(end, text.find('T'));
  return end == std::string_view::npos ? text : text.substr(0, end);
}

std::optional<CalendarDay> ParseIso(std::string_view s) {
  s = DatePart(s, true);
  std::size_t pos = 0;
  const auto y = Digits(s, pos, 4, 4);
  if (!y || pos >= s.size() || (s[pos] != '-' && s[pos] != '/')) return std::nullopt;
  const char sep = s[pos++];
  const auto m = Digits(s, pos, 1, 2);
  if (!m || pos >= s.size() || s[pos] != sep) return std::nullopt;
  ++pos;
  const auto d = Digits(s, pos, 1, 2);
  if (!d || pos != s.size()) return std::nullopt;
  return MakeDay(*y, *m, *d);
}

std::optional<CalendarDay> ParseCompact(std::string_view s) {
  s = DatePart(s, true);
  std::size_t pos = 0;
  const auto n = Digits(s, pos, 8, 8);
  if (!n || pos != s.size()) return std::nullopt;
  return MakeDay(*n / 10000, *n / 100 % 100, *n % 100);
}

// Three numbers a, b, year with one separator of `seps` between them.
std::optional<std::array<int, 3>> ThreeNumbers(std::string_view s, std::string_view seps) {
  s = DatePart(s, false);
  std::size_t pos = 0;
  const auto a = Digits(s, pos, 1, 2);
  if (!a || pos >= s.size() || seps.find(s[pos]) == std::string_view::npos) return std::nullopt;
  const char sep = s[pos++];
  const auto b = Digits(s, pos, 1, 2);
  if (!b || pos >= s.size() || s[pos] != sep) return std::nullopt;
  ++pos;
  std::size_t length = 0;
  const auto y = Digits(s, pos, 2, 4, &length);
  if (!y || pos != s.size()) return std::nullopt;
  const auto year = FullYear(*y, length);
  if (!year) return std::nullopt;
  return std::array<int, 3>{*a, *b, *year};
}

// The month of a name: English names and their abbreviations (three
// letters or more, "Sept" too), and the German ones that differ.
std::optional<int> MonthOfName(std::string_view word) {
  static const char* const kMonths[] = {"january",   "february", "march",    "april",
                                        "may",       "june",     "july",     "august",
                                        "september", "october",  "november", "december"};
  std::string w;
  for (char c : word) w += Lower(c);
  if (w.size() < 3) return std::nullopt;
  for (int m = 0; m < 12; ++m) {
    const std::string_view name = kMonths[m];
    if (w.size() <= name.size() && name.substr(0, w.size()) == w) return m + 1;
  }
  if (w == "okt") return 10;
  if (w == "dez") return 12;
  if (w == "mai") return 5;
  return std::nullopt;
}

std::optional<CalendarDay> ParseMonthName(std::string_view s) {
  // Words and numbers, split at blanks, commas, dashes and dots.
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == ' ' || s[i] == ',' || s[i] == '-' || s[i] == '.') {
      if (i > start) parts.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  if (parts.size() != 3) return std::nullopt;
  // The month is the first or the second part; the day comes before the
  // year.
  const int monthAt = IsLetter(parts[0].front()) ? 0 : 1;
  const auto month = MonthOfName(parts[monthAt]);
  if (!month) return std::nullopt;
  const std::string_view dayText = monthAt == 0 ? parts[1] : parts[0];
  const std::string_view yearText = parts[2];
  std::size_t pos = 0;
  const auto day = Digits(dayText, pos, 1, 2);
  if (!day || pos != dayText.size()) return std::nullopt;
  pos = 0;
  std::size_t length = 0;
  const auto y = Digits(yearText, pos, 2, 4, &length);
  if (!y || pos != yearText.size()) return std::nullopt;
  const auto year = FullYear(*y, length);
  if (!year) return std::nullopt;
  return MakeDay(*year, *month, *day);
}

}  // namespace

std::optional<CalendarDay> ParseDay(std::string_view text, DateForm form) {
  const std::string_view s = Trim(text);
  if (s.empty()) return std::nullopt;
  switch (form) {
    case DateForm::Iso: return ParseIso(s);
    case DateForm::Compact: return ParseCompact(s);
    case DateForm::MonthFirst: {
      const auto n = ThreeNumbers(s, "/-");
      return n ? MakeDay((*n)[2], (*n)[0], (*n)[1]) : std::nullopt;
    }
    case DateForm::DayFirst: {
      const auto n = ThreeNumbers(s, "/-");
      return n ? MakeDay((*n)[2], (*n)[1], (*n)[0]) : std::nullopt;
    }
    case DateForm::Dotted: {
      const auto n = ThreeNumbers(s, ".");
      return n ? MakeDay((*n)[2], (*n)[1], (*n)[0]) : std::nullopt;
    }
    case DateForm::MonthName: return ParseMonthName(s);
  }
  return std::nullopt;
}

std::optional<CalendarDay> DayInSomeForm(std::string_view text) {
  for (DateForm form : kDateForms) {
    if (const auto day = ParseDay(text, form)) return day;
  }
  return std::nullopt;
}

}  // namespace tarvex
