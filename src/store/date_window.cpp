/*
 * Turns stored dates into numbers that sort by calendar, into display text and into a test against
 * today. Stored values pass through WholeDate, which admits whole numbers in range, before they
 * are split into digit pairs. Comparisons rest on DateOrder, which adds the century through
 * WindowYear. The future test goes on from there to chrono days, with today taken from the
 * environment or the clock on each TodayOrder call.
 */
#include "store/date_window.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string_view>

#include "base/conversions.h"

namespace tarvex {

namespace {

constexpr double kLastStoredDate = 991231;

// The stored number as a whole number of up to six digits, or no value.
std::optional<std::int32_t> WholeDate(double stored) {
  // NaN fails both range comparisons, so the negated test turns it away too. The range is settled
  // before the cast below, which therefore always fits.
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
  // The day is not checked against its month: 230 (February 30, 2000) passes here, and only
  // DayInFuture finds that it is no calendar day.
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

std::int32_t DateOrder(double stored) {
  if (!IsRealDate(stored)) return 0;
  const auto n = static_cast<std::int32_t>(stored);
  // 991231 gives 1999 * 10000 + 1231 = 19991231, and 70105 gives 20070105, so the later date is
  // now the larger number.
  return WindowYear(n / 10000) * 10000 + n % 10000;
}

bool DateBefore(double a, double b) { return DateOrder(a) < DateOrder(b); }

// Compares the raw numbers, because DateOrder would turn everything that is no date into the same
// 0.
bool SameDate(double a, double b) { return a == b; }

int WindowYear(int twoDigitYear) {
  // The pivot is 1986 % 100 = 86: 86 gives 1986, 85 gives 2085.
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
    // Month and day are not checked here, so 1399 prints as "13/99/00".
    std::snprintf(text, sizeof text, "%02d/%02d/%02d", *n / 100 % 100, *n % 100, *n / 10000);
    return text;
  }
  const std::string t = NumberToText(stored);
  return MidPart(t, 4, 2) + "/" + RightPart(t, 2) + "/" + MidPart(t, 2, 2);
}

namespace {

// YYYY-MM-DD as YYYYMMDD, or no value.
std::optional<std::int32_t> IsoDay(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int parts[3] = {0, 0, 0};
  const int starts[3] = {0, 5, 8};
  const int lengths[3] = {4, 2, 2};
  for (int k = 0; k < 3; ++k) {
    for (int i = starts[k]; i < starts[k] + lengths[k]; ++i) {
      // Only digits pass, so a sign or a blank inside a part gives no value.
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
      parts[k] = parts[k] * 10 + (text[i] - '0');
    }
  }
  const std::chrono::year_month_day ymd{std::chrono::year(parts[0]),
                                        std::chrono::month(static_cast<unsigned>(parts[1])),
                                        std::chrono::day(static_cast<unsigned>(parts[2]))};
  // Stricter than IsRealDate: 2007-02-30 is refused because ok() knows the length of each month.
  if (!ymd.ok()) return std::nullopt;
  return parts[0] * 10000 + parts[1] * 100 + parts[2];
}

// Splits without checking, so the result may be no calendar day; test ok() before turning it into
// sys_days.
std::chrono::year_month_day DaysOf(std::int32_t day) {
  return std::chrono::year_month_day{std::chrono::year(day / 10000),
                                     std::chrono::month(static_cast<unsigned>(day / 100 % 100)),
                                     std::chrono::day(static_cast<unsigned>(day % 100))};
}

}  // namespace

std::int32_t TodayOrder() {
  if (const char* fixed = std::getenv("TARVEX_TODAY")) {
    // A value that IsoDay refuses is passed over, and the clock decides as if the variable were
    // not set.
    if (const std::optional<std::int32_t> day = IsoDay(fixed)) return *day;
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0, hence the two additions.
  return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

bool DayInFuture(std::int32_t day) { return DayInFuture(day, TodayOrder()); }

bool DayInFuture(std::int32_t day, std::int32_t today) {
  const std::chrono::year_month_day ymd = DaysOf(day);
  if (!ymd.ok()) return false;
  // Counting in days carries over month and year ends: with today 20071228 the limit is 20080104,
  // which is not yet in the future, while 20080105 is.
  return std::chrono::sys_days(ymd) >
         std::chrono::sys_days(DaysOf(today)) + std::chrono::days(kFutureDays);
}

bool InFuture(double stored) { return IsRealDate(stored) && DayInFuture(DateOrder(stored)); }

}  // namespace tarvex
