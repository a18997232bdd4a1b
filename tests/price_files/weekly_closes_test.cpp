// Daily closes to a list's weekly periods: the close a period takes around
// holidays, weeks without rows and files that end early, and the weeks a
// list without dated periods is given.
#include <gtest/gtest.h>

#include <vector>

#include "base/failure.h"
#include "price_files/weekly_closes.h"

namespace tarvex {
namespace {

// Closes on the given days, each the day's number modulo 1000 as price.
std::vector<DailyClose> On(std::initializer_list<CalendarDay> days) {
  std::vector<DailyClose> closes;
  for (CalendarDay d : days) closes.push_back({d, static_cast<float>(d % 1000)});
  return closes;
}

TEST(WeeklyCloses, APeriodTakesTheLastCloseOnOrBeforeItWithinSixDays) {
  // December 2026: Monday 7th to Friday 11th, then Monday 14th to Thursday
  // 17th (Friday 18th a holiday), nothing in the week of the 21st, and
  // Monday 28th.
  const std::vector<DailyClose> closes = On({20261207, 20261208, 20261209, 20261210, 20261211,
                                             20261214, 20261215, 20261216, 20261217, 20261228});
  struct Case {
    CalendarDay period;
    std::optional<CalendarDay> used;
  };
  const Case cases[] = {
      {20261211, 20261211},                            // a trading day itself
      {20261213, 20261211},                            // a Sunday takes the Friday before
      {20261218, 20261217},                            // a holiday Friday takes the Thursday
      {20261223, 20261217},                            // six days after the last row
      {20261224, std::nullopt},                        // seven: too old, the period keeps its price
      {20261225, std::nullopt},                        // a week without rows
      {20261228, 20261228},     {20261231, 20261228},  // the file ended early in the period's week
      {20261206, std::nullopt},                        // before the file
  };
  for (const Case& c : cases) {
    const auto found = CloseForPeriod(closes, c.period);
    ASSERT_EQ(found.has_value(), c.used.has_value()) << c.period;
    if (found) {
      EXPECT_EQ(found->day, *c.used) << c.period;
    }
  }
}

TEST(WeeklyCloses, WeeksRunMondayToSundayEachDatedByItsLastTradingDay) {
  // Sunday 13th and Monday 14th lie in different weeks; the week of the
  // 21st has no day; the file ends on Wednesday 30th.
  const std::vector<CalendarDay> days = {20261207, 20261211, 20261213, 20261214,
                                         20261217, 20261229, 20261230};
  EXPECT_EQ(LastWeekDays(days, 52), (std::vector<CalendarDay>{20261213, 20261217, 20261230}));
  EXPECT_EQ(LastWeekDays(days, 2), (std::vector<CalendarDay>{20261217, 20261230}));
  EXPECT_EQ(LastWeekDays(days, 52, 20261216), (std::vector<CalendarDay>{20261213, 20261214}));
  // Days outside the date window are no weeks of a list.
  EXPECT_EQ(LastWeekDays({19851227, 19860103}, 52), (std::vector<CalendarDay>{19860103}));
  EXPECT_EQ(WeekStart(20261213), 20261207);
  EXPECT_EQ(WeekStart(20261214), 20261214);
  EXPECT_EQ(WeekStart(20270101), 20261228);
}

TEST(WeeklyCloses, TheBacktestsWeeksAreCalendarDaysBeyondTheDateWindow) {
  // The same weeks as a fresh list's, with their closes; 1985 and 2090 stay.
  const std::vector<DailyClose> closes = {{19851226, 1}, {19851227, 2}, {19860103, 3},
                                          {20261213, 4}, {20261214, 5}, {20261217, 6},
                                          {20900106, 7}};
  const std::vector<DailyClose> weeks = WeeklyCloses(closes);
  std::vector<CalendarDay> days;
  std::vector<float> prices;
  for (const DailyClose& w : weeks) {
    days.push_back(w.day);
    prices.push_back(w.close);
  }
  EXPECT_EQ(days, (std::vector<CalendarDay>{19851227, 19860103, 20261213, 20261217, 20900106}));
  EXPECT_EQ(prices, (std::vector<float>{2, 3, 4, 6, 7}));
  EXPECT_EQ(WeekLastDays({20261207, 20261211, 20261213, 20261214, 20261217, 20261229, 20261230}),
            (std::vector<CalendarDay>{20261213, 20261217, 20261230}));
  EXPECT_TRUE(WeeklyCloses({}).empty());
}

TEST(WeeklyCloses, DatedPeriodsTakeTheirClosesAndKeepTheirPriceWithoutOne) {
  StockList sl;
  sl.StockCount = 2;
  sl.PeriodCount = 3;
  sl.PeriodDates[1] = 261211;
  sl.PeriodDates[2] = 261218;
  sl.PeriodDates[3] = 261225;
  for (int p = 1; p <= 3; ++p) sl.PriceTable[1][p] = sl.PriceTable[2][p] = 50;
  EXPECT_EQ(FillDatedPeriods(sl, 1, On({20261210, 20261211, 20261217})), 2);
  EXPECT_EQ(sl.PriceTable[1][1], 211);
  EXPECT_EQ(sl.PriceTable[1][2], 217);
  EXPECT_EQ(sl.PriceTable[1][3], 50);
  EXPECT_EQ(sl.PriceTable[2][1], 50);
}

TEST(WeeklyCloses, AFreshListTakesTheLast52WeeksOfTheFile) {
  // 60 weeks of Mondays and Fridays from Monday 5 January 2026.
  std::vector<DailyClose> closes;
  CalendarDay day = 20260105;
  for (int w = 0; w < 60; ++w) {
    closes.push_back({day, 1.0f + w});
    closes.push_back({AddDays(day, 4), 1.5f + w});
    day = AddDays(day, 7);
  }
  StockList sl;
  sl.StockCount = 2;
  sl.PeriodCount = 52;
  sl.PriceTable[2][1] = 7;
  EXPECT_EQ(FillFreshWeeks(sl, 1, closes), 52);
  EXPECT_EQ(sl.PeriodCount, 52);
  // Week 9 (from 2 March 2026) is the first kept; its Friday is the 6th.
  EXPECT_EQ(sl.PeriodDates[1], 260306);
  EXPECT_EQ(sl.PriceTable[1][1], 9.5f);
  EXPECT_EQ(sl.PeriodDates[52], 270226);
  EXPECT_EQ(sl.PriceTable[1][52], 60.5f);
  EXPECT_EQ(sl.PriceTable[2][1], 7);

  // A short file gives as many periods as it has weeks; one without a day
  // in the date window changes nothing.
  StockList few;
  few.PeriodCount = 52;
  EXPECT_EQ(FillFreshWeeks(few, 1, On({20261214, 20261216})), 1);
  EXPECT_EQ(few.PeriodCount, 1);
  EXPECT_EQ(few.PeriodDates[1], 261216);
  EXPECT_THROW(FillFreshWeeks(few, 1, On({19851216})), RunFailure);
  EXPECT_EQ(few.PeriodCount, 1);
}

}  // namespace
}  // namespace tarvex
