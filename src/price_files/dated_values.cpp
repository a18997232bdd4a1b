/*
 * Scans a text file of dated values a line at a time and keeps the most recent one not after a
 * given day. Each line is split at a separator into a date and a value; a line where either cannot
 * be read, such as a header, is passed over. Only file errors and an oversized file end the scan
 * with an exception, so a file with no usable line gives an empty result.
 */
#include "price_files/dated_values.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "base/failure.h"
#include "devices/text_file.h"
#include "price_files/price_file.h"

namespace tarvex {

namespace {

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '"')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '"')) s.remove_suffix(1);
  return s;
}

// The first form that fits wins, judged for each text alone, so 03/04/2026 is read month first.
std::optional<CalendarDay> DayOf(std::string_view text) {
  // A time after an ISO date is ignored by the form itself.
  for (const DateForm form :
       {DateForm::Iso, DateForm::Compact, DateForm::MonthName, DateForm::MonthFirst}) {
    if (const auto day = ParseDay(text, form)) return day;
  }
  return std::nullopt;
}

std::optional<float> NumberOf(const std::string& text) {
  if (!IsWrittenNumber(text)) return std::nullopt;
  // strtof sets errno only on failure, so an old value must be cleared; afterwards a number out of
  // float's range, such as 1e99, is refused.
  errno = 0;
  char* end = nullptr;
  const float value = std::strtof(text.c_str(), &end);
  if (errno != 0 || end != text.c_str() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

// Stricter than strtof, which also takes "inf", "nan", hex and leading blanks. ".5" and "5." pass;
// "." has no digit and "1e" no exponent digits, so both fail.
bool IsWrittenNumber(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9') {
      ++digits;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t first = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    if (i == first) return false;
  }
  return i == text.size();
}

std::optional<DatedValue> LatestValueOnOrBefore(const std::filesystem::path& path,
                                                CalendarDay day) {
  std::optional<DatedValue> best;
  try {
    TextFileReader reader(path);
    if (reader.Size() > kMaxPriceFileBytes) {
      throw RunFailure("cannot read " + path.string() + ": larger than " +
                       std::to_string(kMaxPriceFileBytes >> 20) + " MB");
    }
    for (int line = 1; !reader.AtEnd(); ++line) {
      std::string text = reader.ReadFileLine();
      // Left in place, the byte-order mark would make a date on the first line unreadable.
      if (line == 1 && text.rfind("\xef\xbb\xbf", 0) == 0) text.erase(0, 3);
      std::size_t sep = text.find_first_of(",;\t");
      if (sep == std::string::npos) continue;
      std::optional<CalendarDay> dated = DayOf(Trimmed(std::string_view(text).substr(0, sep)));
      if (!dated && text[sep] == ',') {
        // A date with a comma of its own (Dec 18, 2026).
        sep = text.find(',', sep + 1);
        if (sep == std::string::npos) continue;
        dated = DayOf(Trimmed(std::string_view(text).substr(0, sep)));
      }
      if (!dated || *dated > day) continue;
      std::string_view rest = std::string_view(text).substr(sep + 1);
      if (const std::size_t next = rest.find(text[sep]); next != std::string_view::npos) {
        rest = rest.substr(0, next);
      }
      const std::string written(Trimmed(rest));
      std::string number = written;
      // Here the comma is free to be the decimal mark: "2026-01-05;3,75" gives 3.75.
      if (text[sep] != ',') {
        for (char& c : number) {
          if (c == ',') c = '.';
        }
      }
      const std::optional<float> value = NumberOf(number);
      if (!value) continue;
      // Lines may come in any order; with >=, the later line wins on equal days.
      if (!best || *dated >= best->day) best = DatedValue{*dated, *value, written, number, line};
    }
  } catch (const FileFailure& e) {
    throw RunFailure("cannot read " + path.string() + ": " +
                     (e.error == EINVAL ? "not a regular file" : std::strerror(e.error)));
  }
  return best;
}

}  // namespace tarvex
