#include "base/exact_decimal.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace tarvex {
namespace {

// Reference: glibc writes the exact value of a double given enough digits.
ExactDecimal Reference(float f) {
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, "%.115e", static_cast<double>(f < 0 ? -f : f));
  ExactDecimal result;
  const char* p = buffer;
  for (; *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') result.digits.push_back(*p);
  }
  result.point = std::atoi(p + 1) + 1;
  while (!result.digits.empty() && result.digits.back() == '0') {
    result.digits.pop_back();
  }
  if (result.digits.empty()) result.point = 0;
  return result;
}

void ExpectExact(float f) {
  const ExactDecimal got = ExactDigits(f);
  const ExactDecimal want = Reference(f);
  EXPECT_EQ(got.digits, want.digits) << "bits " << std::bit_cast<std::uint32_t>(f);
  EXPECT_EQ(got.point, want.point) << "bits " << std::bit_cast<std::uint32_t>(f);
}

TEST(ExactDigits, GivesTheExactExpansion) {
  EXPECT_EQ(ExactDigits(34.625f).digits, "34625");
  EXPECT_EQ(ExactDigits(34.625f).point, 2);
  EXPECT_EQ(ExactDigits(-0.25f).digits, "25");
  EXPECT_EQ(ExactDigits(-0.25f).point, 0);
  EXPECT_EQ(ExactDigits(1200.0f).digits, "12");
  EXPECT_EQ(ExactDigits(1200.0f).point, 4);
  EXPECT_EQ(ExactDigits(2.675f).digits, "26749999523162841796875");
  EXPECT_TRUE(ExactDigits(0.0f).IsZero());
  EXPECT_TRUE(ExactDigits(-0.0f).IsZero());
}

TEST(ExactDigits, MatchesTheReferenceOverTheWholeRange) {
  // Every power of two and its neighbours: the limits of both ways of
  // producing the digits, subnormals and the largest values.
  for (std::uint32_t exponent = 0; exponent < 255; ++exponent) {
    const std::uint32_t base = exponent << 23;
    for (std::uint32_t bits : {base, base + 1, base + 0x7FFFFF, base + 0x400000}) {
      ExpectExact(std::bit_cast<float>(bits));
    }
  }
  // A fixed pseudo-random sample of finite values.
  std::uint32_t state = 12345;
  for (int i = 0; i < 20000; ++i) {
    state = state * 1664525u + 1013904223u;
    const std::uint32_t bits = state & 0x7FFFFFFFu;
    if ((bits >> 23) == 255) continue;
    ExpectExact(std::bit_cast<float>(bits));
  }
}

TEST(RoundDigits, RoundsTiesAwayFromZeroAndCarries) {
  struct Case {
    const char* digits;
    int point;
    int keep;
    const char* roundedDigits;
    int roundedPoint;
  };
  const std::vector<Case> cases = {
      {"34625", 2, 4, "3463", 2},  // tie goes up
      {"34624", 2, 4, "3462", 2}, {"2675", 1, 3, "268", 1},
      {"999996", 3, 5, "1", 4},                          // carry into a new digit
      {"125", 0, 2, "13", 0},     {"5", 0, 0, "1", 1},   // rounding at the first digit
      {"4999", 0, 0, "", 0},      {"5", -1, -1, "", 0},  // below the rounding place
      {"123", 3, 7, "123", 3},                           // nothing to cut
      {"12301", 3, 4, "123", 3},                         // trailing zeros dropped
  };
  for (const auto& c : cases) {
    const ExactDecimal got = RoundDigits(ExactDecimal{c.digits, c.point}, c.keep);
    EXPECT_EQ(got.digits, c.roundedDigits) << c.digits << " keep " << c.keep;
    EXPECT_EQ(got.point, c.roundedPoint) << c.digits << " keep " << c.keep;
  }
}

}  // namespace
}  // namespace tarvex
