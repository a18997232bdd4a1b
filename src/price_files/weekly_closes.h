// Daily closes to the weekly periods of a list: the close a period takes,
// and the weeks a list without dated periods is given.
#pragma once

#include <optional>
#include <vector>

#include "price_files/csv_price_file.h"
#include "store/stock_list.h"

namespace tarvex {

// The farthest a trading day may lie before the period it serves.
constexpr int kPeriodReachDays = 6;

// The stored date YYMMDD of a day within the date window, or no value.
std::optional<float> StoredDate(CalendarDay day);
// The day of a stored date, or no value for no date.
std::optional<CalendarDay> DayOf(float stored);

// The Monday that begins the week (Monday to Sunday) of a day.
CalendarDay WeekStart(CalendarDay day);
// The day `days` after (before, when negative) a day.
CalendarDay AddDays(CalendarDay day, int days);

// The close of the last trading day on or before `periodDay` and no more
// than six days before it; `closes` are sorted by day.
std::optional<DailyClose> CloseForPeriod(const std::vector<DailyClose>& closes,
                                         CalendarDay periodDay);

// The weeks (Monday to Sunday) of the sorted days, each dated by its last
// trading day, oldest first: calendar days, not limited by the date window.
std::vector<CalendarDay> WeekLastDays(const std::vector<CalendarDay>& days);
// The weekly closes of sorted daily closes: the close of each week's last
// trading day, dated by that day, oldest first.
std::vector<DailyClose> WeeklyCloses(const std::vector<DailyClose>& closes);

// The weeks of the sorted days, each dated by its last trading day, the
// latest `count` of those on or before `upTo` (all when no value) and
// within the date window, oldest first.
std::vector<CalendarDay> LastWeekDays(const std::vector<CalendarDay>& days, int count,
                                      std::optional<CalendarDay> upTo = std::nullopt);

// Into a list with dated periods: every dated period 1..PeriodCount takes
// the stock's close for it; a period without one keeps its price. Returns
// how many periods got a close.
int FillDatedPeriods(StockList& sl, int slot, const std::vector<DailyClose>& closes);

// Into a list without dated periods: periods 1.. become the file's last 52
// weeks (dated by their last trading days) with the stock's closes;
// PeriodCount is the number of weeks, the other stocks' prices stay.
// Returns that number; a file without a day in the date window throws
// RunFailure and changes nothing.
int FillFreshWeeks(StockList& sl, int slot, const std::vector<DailyClose>& closes);

}  // namespace tarvex
