/*
 * Reduces daily closes to weeks and writes them into the stock list. Days are whole numbers
 * YYYYMMDD, turned into std::chrono days for arithmetic, while StoredDate and DayOf convert to and
 * from the list's own dates. FillDatedPeriods keeps the list's dates and looks up a close for
 * each; FillFreshWeeks takes the dates from the closes as well. Closes must come in ascending day
 * order, because the lookup is a binary search and week ends are found by comparing neighbours.
 */
#include "price_files/weekly_closes.h"

#include <algorithm>
#include <chrono>

#include "store/date_window.h"
#include "store/list_counts.h"

namespace tarvex {

namespace {

// 20261218 splits into 2026, 202612 % 100 = 12 and 18. The day is not checked here, so callers
// must pass a real date.
std::chrono::sys_days AsDays(CalendarDay day) {
  return std::chrono::sys_days{std::chrono::year(day / 10000) /
                               std::chrono::month(static_cast<unsigned>(day / 100 % 100)) /
                               std::chrono::day(static_cast<unsigned>(day % 100))};
}

CalendarDay FromDays(std::chrono::sys_days d) {
  const std::chrono::year_month_day ymd{d};
  return static_cast<int>(ymd.year()) * 10000 + static_cast<int>(unsigned(ymd.month())) * 100 +
         static_cast<int>(unsigned(ymd.day()));
}

}  // namespace

namespace {

// Whether the day at `i` of sorted days is the last of its week: the next
// day lies in a later week.
template <typename Days, typename DayOf>
bool EndsItsWeek(const Days& days, std::size_t i, DayOf dayOf) {
  // The last day of the list ends its week even if that week is unfinished; testing this first
  // also keeps i + 1 in range.
  return i + 1 == days.size() || WeekStart(dayOf(days[i + 1])) != WeekStart(dayOf(days[i]));
}

}  // namespace

std::optional<float> StoredDate(CalendarDay day) {
  const std::optional<int> yy = TwoDigitYear(day / 10000);
  if (!yy) return std::nullopt;
  // With 26 for the year, 20261218 gives 260000 + 1218 = 261218; a float holds whole numbers of
  // this size exactly.
  return static_cast<float>(*yy * 10000 + day % 10000);
}

std::optional<CalendarDay> DayOf(float stored) {
  if (!IsRealDate(stored)) return std::nullopt;
  const CalendarDay day = DateOrder(stored);
  // A stored 31 February is a real date to the list, but no calendar day.
  const std::chrono::year_month_day ymd{std::chrono::year(day / 10000),
                                        std::chrono::month(static_cast<unsigned>(day / 100 % 100)),
                                        std::chrono::day(static_cast<unsigned>(day % 100))};
  if (!ymd.ok()) return std::nullopt;
  return day;
}

CalendarDay WeekStart(CalendarDay day) {
  const std::chrono::sys_days d = AsDays(day);
  // c_encoding counts from Sunday as 0, so the shift makes Monday 0 and Sunday 6. Friday 20261218
  // gives (5 + 6) % 7 = 4, and its week starts on 20261214.
  const unsigned sinceMonday = (std::chrono::weekday(d).c_encoding() + 6) % 7;
  return FromDays(d - std::chrono::days(sinceMonday));
}

CalendarDay AddDays(CalendarDay day, int days) {
  return FromDays(AsDays(day) + std::chrono::days(days));
}

std::optional<DailyClose> CloseForPeriod(const std::vector<DailyClose>& closes,
                                         CalendarDay periodDay) {
  // Finds the first close after the period's day; the one before it is the latest on or before
  // that day. If there is none before it, the period has no close.
  auto after = std::upper_bound(closes.begin(), closes.end(), periodDay,
                                [](CalendarDay d, const DailyClose& c) { return d < c.day; });
  if (after == closes.begin()) return std::nullopt;
  const DailyClose& found = *(after - 1);
  // A close exactly kPeriodReachDays old still counts; an older one is not carried forward.
  if (found.day < AddDays(periodDay, -kPeriodReachDays)) return std::nullopt;
  return found;
}

std::vector<CalendarDay> WeekLastDays(const std::vector<CalendarDay>& days) {
  std::vector<CalendarDay> weeks;
  for (std::size_t i = 0; i < days.size(); ++i) {
    if (EndsItsWeek(days, i, [](CalendarDay d) { return d; })) weeks.push_back(days[i]);
  }
  return weeks;
}

std::vector<DailyClose> WeeklyCloses(const std::vector<DailyClose>& closes) {
  std::vector<DailyClose> weeks;
  for (std::size_t i = 0; i < closes.size(); ++i) {
    if (EndsItsWeek(closes, i, [](const DailyClose& c) { return c.day; }))
      weeks.push_back(closes[i]);
  }
  return weeks;
}

std::vector<CalendarDay> LastWeekDays(const std::vector<CalendarDay>& days, int count,
                                      std::optional<CalendarDay> upTo) {
  std::vector<CalendarDay> kept;
  kept.reserve(days.size());
  for (CalendarDay d : days) {
    // Later days go before the weeks are formed, so a week that `upTo` cuts is represented by its
    // last day up to then.
    if (upTo && d > *upTo) continue;
    if (!StoredDate(d)) continue;
    if (!kept.empty() && kept.back() == d) continue;
    kept.push_back(d);
  }
  std::vector<CalendarDay> weeks = WeekLastDays(kept);
  // Weeks are dropped from the front, which keeps the latest ones.
  if (static_cast<int>(weeks.size()) > count) weeks.erase(weeks.begin(), weeks.end() - count);
  return weeks;
}

int FillDatedPeriods(StockList& sl, int slot, const std::vector<DailyClose>& closes) {
  int filled = 0;
  const int periods = WholePeriodCount(sl);
  // Periods count from 1. One without a calendar day or a close within reach keeps the price it
  // had and is not counted.
  for (int p = 1; p <= periods; ++p) {
    const std::optional<CalendarDay> day = DayOf(sl.PeriodDates[p]);
    if (!day) continue;
    if (const auto close = CloseForPeriod(closes, *day)) {
      sl.PriceTable[slot][p] = close->close;
      ++filled;
    }
  }
  return filled;
}

int FillFreshWeeks(StockList& sl, int slot, const std::vector<DailyClose>& closes) {
  std::vector<CalendarDay> days;
  days.reserve(closes.size());
  for (const DailyClose& c : closes) days.push_back(c.day);
  const std::vector<CalendarDay> weeks = LastWeekDays(days, kMaxPeriods);
  // Thrown before the list is touched, so a failure here leaves it unchanged.
  if (weeks.empty()) throw RunFailure("No prices within the date window");
  int p = 0;
  for (CalendarDay week : weeks) {
    ++p;
    // StoredDate has a value here because LastWeekDays dropped the days it refuses. Each week is
    // itself a day of `closes`, so the lookup below finds that very day.
    sl.PeriodDates[p] = *StoredDate(week);
    sl.PriceTable[slot][p] = CloseForPeriod(closes, week)->close;
  }
  sl.PeriodCount = static_cast<float>(p);
  return p;
}

}  // namespace tarvex
