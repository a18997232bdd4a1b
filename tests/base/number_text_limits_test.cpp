// Numbers in texts far longer than any line: zeros before the digits and
// exponents with more digits than the limit kept while reading them.
#include <gtest/gtest.h>

#include <string>

#include "base/conversions.h"
#include "base/failure.h"

namespace tarvex {
namespace {

TEST(TextToNumber, ZerosBeforeTheDigitsDoNotBringAHugeExponentIntoRange) {
  // .000...01 with 100001 zeros is 1E-100002: times 1E+1000000 it is far
  // beyond the range, times 1E-1000000 far below it.
  const std::string zeros = "." + std::string(100001, '0') + "1";
  EXPECT_THROW(TextToNumber(zeros + "E1000000"), RunFailure);
  EXPECT_EQ(TextToNumber(zeros + "E-1000000"), 0.0f);
  EXPECT_EQ(TextToNumber(zeros + "E100010"), 1e8f);
  // Exponent digits beyond any limit still read as a huge exponent.
  EXPECT_THROW(TextToNumber("1E" + std::string(40, '9')), RunFailure);
  EXPECT_EQ(TextToNumber("1E-" + std::string(40, '9')), 0.0f);
  EXPECT_EQ(TextToNumber(std::string(50000, '0') + "25E-1"), 2.5f);
}

}  // namespace
}  // namespace tarvex
