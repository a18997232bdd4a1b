// The price-history selection read by its content: all stocks, a range, a
// list or one number, and every way a line is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/failure.h"
#include "reports/price_history_selection.h"

namespace tarvex {
namespace {

using Numbers = std::vector<int>;

std::string Repeated(int n, const std::string& item) {
  std::string out;
  for (int i = 0; i < n; ++i) out += item;
  return out;
}

struct Case {
  std::string line;
  float stockCount;
  std::optional<Numbers> expected;  // no value: a bad selection
};

TEST(ParseSelection, TableOfLines) {
  const std::optional<Numbers> bad;
  const Case cases[] = {
      // An empty line: every stock in list order.
      {"", 12, Numbers{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {"", 1, Numbers{1}},
      {"", 0, Numbers{}},
      // Ranges; the first dash decides, whatever follows.
      {"12-12", 12, Numbers{12}},
      {"3-6", 12, Numbers{3, 4, 5, 6}},
      {"1-12", 12, Numbers{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {"3-5,7", 12, Numbers{3, 4, 5}},
      {" 2 - 4 ", 12, Numbers{2, 3, 4}},
      {"20-12", 30, bad},
      {"0-3", 12, bad},
      {"1-13", 12, bad},
      {"5-", 12, bad},
      {"-5", 12, bad},
      {"a-b", 12, bad},
      // Fractional bounds are tested as typed, then made whole (halves to even).
      {"2.5-4", 12, Numbers{2, 3, 4}},
      {"3.5-4", 12, Numbers{4}},
      {"2.4-2.6", 12, Numbers{2, 3}},
      {"1-12.5", 12, bad},
      {"0.9-2", 12, bad},
      // Lists, left to right, repeats kept.
      {"9,13,15,22", 30, Numbers{9, 13, 15, 22}},
      {"12,1,12", 12, Numbers{12, 1, 12}},
      {"5,", 12, Numbers{5}},
      {"2.5,3.5", 12, Numbers{2, 4}},
      {",5", 12, bad},
      {"5,,6", 12, bad},
      {",", 12, bad},
      {"4,13", 12, bad},
      {"4,x", 12, bad},
      {"4,0.5", 12, bad},
      // One number.
      {"7", 12, Numbers{7}},
      {"12", 12, Numbers{12}},
      {" 7", 12, Numbers{7}},
      {"7 x", 12, Numbers{7}},
      {"2.5", 12, Numbers{2}},
      {"3.5", 12, Numbers{4}},
      {"13", 12, bad},
      {"12.4", 12, bad},
      {"0", 12, bad},
      {"0.5", 12, bad},
      {"abc", 12, bad},
      {"1", 0, bad},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseSelection(c.line, c.stockCount), c.expected)
        << "line \"" << c.line << "\" with " << c.stockCount << " stocks";
  }
}

TEST(ParseSelection, ThirtyNumbersFitThirtyOneAreRefused) {
  const auto thirty = ParseSelection(Repeated(29, "30,") + "1", 30);
  ASSERT_TRUE(thirty.has_value());
  ASSERT_EQ(thirty->size(), 30u);
  EXPECT_EQ(thirty->front(), 30);
  EXPECT_EQ(thirty->back(), 1);
  // A trailing comma adds no thirty-first entry.
  EXPECT_EQ(ParseSelection(Repeated(30, "2,"), 30), Numbers(30, 2));

  EXPECT_FALSE(ParseSelection(Repeated(30, "2,") + "2", 30).has_value());
  EXPECT_FALSE(ParseSelection(Repeated(40, "1,"), 30).has_value());
}

TEST(ParseSelection, NumbersBeyondTheSingleRangeFail) {
  EXPECT_THROW(ParseSelection("1E99", 12), RunFailure);
  EXPECT_THROW(ParseSelection("2,1E99", 12), RunFailure);
}

}  // namespace
}  // namespace tarvex
