// One market reading: the answers each figure takes, and the
// recommendation line for each reading.
#include "advice/market_reading.h"

#include <gtest/gtest.h>

namespace tarvex {
namespace {

TEST(Recommendation, EachReadingGivesItsLineAndColumn) {
  struct Case {
    float reading;
    int column;
    const char* text;
  };
  const char* const veryBearish = "INDICATORS ARE VERY BEARISH---GO TO 100% CASH";
  const char* const bearish = "INDICATORS ARE MODERATELY BEARISH----GO TO 50% CASH";
  const char* const neutral = "INDICATORS ARE NEUTRAL----USE SELECTIVE INVESTMENT";
  const char* const bullish = "INDICATORS ARE MODERATELY BULLISH----GO TO 75% INVESTED";
  const char* const veryBullish = "INDICATORS ARE VERY BULLISH----GO TO 90% INVESTED";
  const char* const extreme = "INDICATORS ARE EXTREMELY BULLISH----GO TO 100% INVESTED";
  const Case cases[] = {
      {-5, 17, veryBearish},
      {-4, 17, veryBearish},
      {-3, 14, bearish},
      {-2, 14, bearish},
      {-1, 15, neutral},
      {0, 15, neutral},
      {1, 12, bullish},
      {2, 12, bullish},
      {3, 15, veryBullish},
      {4, 15, veryBullish},
      {5, 15, extreme},
      // The line follows V = Floor((reading + 5) / 2 + 1): a 6 still gives V 6.
      {6, 15, extreme},
      {-4.5f, 17, veryBearish},
      {0.5f, 15, neutral},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reading);
    const auto r = RecommendationFor(c.reading);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->column, c.column);
    EXPECT_EQ(r->text, c.text);
  }
  // Readings only an edited file can hold: V outside 1..6 writes no line.
  for (float outside : {-7.0f, -6.0f, -5.5f, 7.0f, 1e30f, -1e30f}) {
    EXPECT_FALSE(RecommendationFor(outside).has_value()) << outside;
  }
}

}  // namespace
}  // namespace tarvex
