// The ways price files write their dates, and the day a date names.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tarvex {

// A calendar day as the number YYYYMMDD (20261218).
using CalendarDay = std::int32_t;

// The ways a date is written in a file:
//   Iso         2026-12-18 (also 2026/12/18), a time after it is ignored
//   Compact     20261218
//   MonthFirst  12/18/2026 or 12/18/26 (US)
//   DayFirst    18/12/2026 or 18/12/26
//   Dotted      18.12.2026 or 18.12.26
//   MonthName   Dec 18, 2026, 18 Dec 2026, 18-Dec-2026, December 18 2026
// A two-digit year lies within the date window (86..99 are 1986..1999,
// 00..85 2000..2085).
enum class DateForm { Iso, Compact, MonthFirst, DayFirst, Dotted, MonthName };

inline constexpr DateForm kDateForms[] = {DateForm::Iso,        DateForm::Compact,
                                          DateForm::MonthFirst, DateForm::DayFirst,
                                          DateForm::Dotted,     DateForm::MonthName};

// The day a text names in the given form, or no value.
std::optional<CalendarDay> ParseDay(std::string_view text, DateForm form);

// The day a text names in the first of the forms that reads it, or no
// value when none does: whether a text is a date at all.
std::optional<CalendarDay> DayInSomeForm(std::string_view text);

}  // namespace tarvex
