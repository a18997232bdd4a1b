#include "store/date_window.h"

#include <cmath>
#include <cstdio>

#include "base/conversions.h"

namespace tarvex {

namespace {

constexpr double kLastStoredDate = 991231;

// The stored number as a whole number of up to six digits, or no value.
std::optional<std::int32_t> WholeDate(double stored) {
  if (!(stored >= 0 && stored <= kLastStoredDate) || stored != std::floor(stored)) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(stored);
}

}  // namespace

bool IsRealDate(double stored) {
  const std::optional<std::int32_t> n = WholeDate(stored);
  if (!n) return false;
  const int month = *n / 100 % 100;
  const int day = *n % 100;
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

std::int32_t DateOrder(double stored) {
  if (!IsRealDate(stored)) return 0;
  const auto n = static_cast<std::int32_t>(stored);
  return WindowYear(n / 10000) * 10000 + n % 10000;
}

bool DateBefore(double a, double b) { return DateOrder(a) < DateOrder(b); }

bool SameDate(double a, double b) { return a == b; }

int WindowYear(int twoDigitYear) {
  return twoDigitYear >= kFirstWindowYear % 100 ? 1900 + twoDigitYear : 2000 + twoDigitYear;
}

std::optional<int> TwoDigitYear(int year) {
  if (year < kFirstWindowYear || year > kLastWindowYear) return std::nullopt;
  return year % 100;
}

std::string DateText(double stored) {
  // A whole number of up to six digits is split into its digit pairs,
  // whatever their count; 0 and other numbers keep the text rule: from
  // the number's text, characters 4-5, the last two, characters 2-3.
  const std::optional<std::int32_t> n = WholeDate(stored);
  if (n && *n != 0) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%02d", *n / 100 % 100, *n % 100, *n / 10000);
    return text;
  }
  const std::string t = NumberToText(stored);
  return MidPart(t, 4, 2) + "/" + RightPart(t, 2) + "/" + MidPart(t, 2, 2);
}

}  // namespace tarvex
