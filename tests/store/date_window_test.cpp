// The date window: which stored numbers are dates, their calendar order,
// their display text, and the years typed with four digits.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "store/date_window.h"

namespace tarvex {
namespace {

struct StoredCase {
  float stored;
  bool real;
  int order;  // YYYYMMDD, 0 for no date
  std::string text;
};

TEST(DateWindow, StoredDatesTheirOrderAndText) {
  const std::vector<StoredCase> cases = {
      {851231, true, 20851231, "12/31/85"},  // the window's last day
      {860101, true, 19860101, "01/01/86"},  // its first
      {880620, true, 19880620, "06/20/88"},
      {991231, true, 19991231, "12/31/99"},
      {107, true, 20000107, "01/07/00"},
      {101, true, 20000101, "01/01/00"},
      {70105, true, 20070105, "01/05/07"},
      {261218, true, 20261218, "12/18/26"},
      {880231, true, 19880231, "02/31/88"},  // days 1..31 in every month
      {0, false, 0, "/ 0/0"},
      {881301, false, 0, "13/01/88"},  // month 13
      {880001, false, 0, "00/01/88"},  // month 0
      {880600, false, 0, "06/00/88"},  // day 0
      {880632, false, 0, "06/32/88"},  // day 32
      {860000, false, 0, "00/00/86"},
      {880620.5f, false, 0, "06/.5/88"},  // not a whole number: the text rule
      {-880620, false, 0, "06/20/88"},
      {1000101, false, 0, "00/01/10"},  // seven digits
  };
  for (const StoredCase& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(IsRealDate(c.stored), c.real);
    EXPECT_EQ(DateOrder(c.stored), c.order);
    EXPECT_EQ(DateText(c.stored), c.text);
  }
}

TEST(DateWindow, OrderAcrossTheCentury) {
  // In calendar order; every earlier one lies before every later one.
  const std::vector<float> dates = {0, 860101, 880620, 991231, 101, 107, 70105, 261218, 851231};
  for (std::size_t i = 0; i < dates.size(); ++i) {
    for (std::size_t j = 0; j < dates.size(); ++j) {
      SCOPED_TRACE(std::to_string(dates[i]) + " and " + std::to_string(dates[j]));
      EXPECT_EQ(DateBefore(dates[i], dates[j]), i < j);
      EXPECT_EQ(SameDate(dates[i], dates[j]), i == j);
    }
  }
  // Two numbers that are no date are neither before each other nor the same.
  EXPECT_FALSE(DateBefore(0, 881301));
  EXPECT_FALSE(DateBefore(881301, 0));
  EXPECT_FALSE(SameDate(0, 881301));
  EXPECT_TRUE(SameDate(881301, 881301));
}

TEST(DateWindow, YearsOfTheWindow) {
  const struct {
    int stored;
    int year;
  } stored[] = {{86, 1986}, {99, 1999}, {0, 2000}, {7, 2007}, {26, 2026}, {85, 2085}};
  for (const auto& c : stored) {
    EXPECT_EQ(WindowYear(c.stored), c.year) << c.stored;
    EXPECT_EQ(TwoDigitYear(c.year), c.stored) << c.year;
  }
  for (int outside : {1985, 2086, 1900, 0, 9999}) {
    EXPECT_EQ(TwoDigitYear(outside), std::nullopt) << outside;
  }
}

}  // namespace
}  // namespace tarvex
