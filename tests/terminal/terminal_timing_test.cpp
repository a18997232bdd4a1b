#include "terminal/terminal_timing.h"

#include <gtest/gtest.h>

namespace tarvex {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

TEST(TerminalTiming, PauseCountsInTime) {
  EXPECT_EQ(PauseDuration(3000), milliseconds(2000));
  EXPECT_EQ(PauseDuration(1500), milliseconds(1000));
  EXPECT_EQ(PauseDuration(1000), microseconds(666666));
  EXPECT_EQ(PauseDuration(600), milliseconds(400));
  EXPECT_EQ(PauseDuration(200), microseconds(133333));
  EXPECT_EQ(PauseDuration(0), microseconds(0));
  EXPECT_EQ(PauseDuration(-5), microseconds(0));
}

TEST(TerminalTiming, CountsLeftOfAnInterruptedPause) {
  // What is left of a pause converts back to the counts it came from.
  for (int counts : {1, 2, 3, 200, 600, 1000, 1500, 3000}) {
    EXPECT_EQ(CountsLeft(PauseDuration(counts)), counts) << counts;
  }
  // Any time left is at least one count; none left is zero.
  EXPECT_EQ(CountsLeft(microseconds(1)), 1);
  EXPECT_EQ(CountsLeft(microseconds(0)), 0);
  EXPECT_EQ(CountsLeft(microseconds(-100)), 0);
  EXPECT_EQ(CountsLeft(milliseconds(1000)), 1500);
}

TEST(TerminalTiming, EscapeDelayFromTheEnvironment) {
  const std::pair<const char*, int> cases[] = {
      {nullptr, 25},
      {"", 25},
      {"100", 100},
      {"0", 0},
      {"10000", 10000},
      {"10001", 25},
      {"-5", 25},
      {"abc", 25},
      {"50ms", 25},
      {" 50", 25},
      {"99999999999999999999", 25},
  };
  for (const auto& [value, ms] : cases) {
    EXPECT_EQ(EscapeDelay(value), milliseconds(ms)) << (value ? value : "(unset)");
  }
}

}  // namespace
}  // namespace tarvex
