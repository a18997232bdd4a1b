// The date window. A stored date is the whole number YYMMDD with a
// two-digit year: 86..99 are 1986..1999 and 00..85 are 2000..2085. The
// stored numbers of 2000 and later are smaller than those of the 1990s, so
// dates are never compared as numbers: every comparison goes through the
// calendar order given here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tarvex {

constexpr int kFirstWindowYear = 1986;
constexpr int kLastWindowYear = 2085;

// A real date is a whole number YYMMDD with a month of 1..12 and a day of
// 1..31. 0, and anything else, is no date.
bool IsRealDate(double stored);

// The calendar order of a stored date: YYYYMMDD for a real date, 0 for no
// date, so that no date comes before every real date.
std::int32_t DateOrder(double stored);

// True when `a` lies before `b` in the calendar (no date before any date).
bool DateBefore(double a, double b);

// True when both name the same stored date. A real date has one stored
// number; two different numbers that are no date stay different.
bool SameDate(double a, double b);

// The year 1986..2085 of a stored two-digit year 0..99.
int WindowYear(int twoDigitYear);

// The stored two-digit year of a year 1986..2085; no value outside them.
std::optional<int> TwoDigitYear(int year);

// Today as YYYYMMDD in local time. TARVEX_TODAY=YYYY-MM-DD stands for the
// clock (meant for tests).
std::int32_t TodayOrder();

// How far after today a new period's date or a price file's day may lie.
constexpr int kFutureDays = 7;

// True when the calendar day YYYYMMDD lies more than kFutureDays after
// today.
bool DayInFuture(std::int32_t day);
// The same against a today read once (YYYYMMDD, as TodayOrder gives it):
// the clock is not read again for each of many days.
bool DayInFuture(std::int32_t day, std::int32_t today);

// True when a real stored date lies more than kFutureDays after today; no
// date is never in the future.
bool InFuture(double stored);

// MM/DD/YY of a stored date, two digits each ("01/05/07" for 70105). An
// undated period (0) gives "/ 0/0".
std::string DateText(double stored);

}  // namespace tarvex
