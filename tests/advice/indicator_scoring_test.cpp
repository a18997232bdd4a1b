// Scoring of the weekly market figures, the reading's limits and the
// history of readings, in single precision.
#include "advice/indicator_scoring.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "base/failure.h"

namespace tarvex {
namespace {

// Figures that score 0 everywhere but the index: put/call 1, P/E 18, a
// discount spread of -0.15 and equal prime and bond rates.
MarketFigures Neutral(float index) {
  MarketFigures f;
  f.index = index;
  f.putCall = 1;
  f.peRatio = 18;
  f.primeRate = 8;
  // Less the bill rate of 6 this gives -0.15000009 in single precision, the same value the index
  // cases carry in as the previous spread, so the spread neither rises nor falls there.
  f.discountRate = 5.85f;
  f.billRate = 6;
  f.muniRate = 8;
  return f;
}

// The index as typed at its prompt: up to seven digits, grouped by commas
// or not, made whole; anything else is no value (asked again) or the number
// the text begins with, as every typed number is read.
TEST(IndexValue, SevenDigitsGroupedOrNot) {
  // Ties go to the even number: 48123.5 becomes 48124 but 48122.5 becomes 48122. The seven-digit
  // limit holds for the rounded value, so 9999999.5 is no value. A comma that does not group by
  // threes ends the number at the first comma, even after a good group: "48,123,4" gives 48, not
  // 48123.
  const std::pair<const char*, std::optional<float>> cases[] = {
      {"48123", 48123.0f},
      {"48,123", 48123.0f},
      {" 48,123.4", 48123.0f},
      {"9999999", 9999999.0f},
      {"9,999,999", 9999999.0f},
      {"-9,999,999", -9999999.0f},
      {"48123.5", 48124.0f},
      {"48122.5", 48122.0f},
      {"4800", 4800.0f},
      {"0", 0.0f},
      {"", 0.0f},
      {"ABC", 0.0f},
      {"48,12", 48.0f},
      {"4,8123", 4.0f},
      {"48,123,4", 48.0f},
      {"1234,567", 1234.0f},
      {"10000000", std::nullopt},
      {"10,000,000", std::nullopt},
      {"-10000000", std::nullopt},
      {"9999999.5", std::nullopt},
      {"1E39", std::nullopt},
      {"32768", 32768.0f},
  };
  for (const auto& [text, value] : cases) {
    SCOPED_TRACE(text);
    // Both sides are optionals, so no value stays distinct from 0: "ABC" must give 0, "10000000"
    // nothing.
    EXPECT_EQ(ReadIndexValue(text), value);
  }
}

struct IndexCase {
  const char* name;
  float previous;   // PREV before the update
  float moveScore;  // IndexMoveScore before the update
  float index;      // X
  float wantScore;
  // The 7 is a marker: it survives a small move, and 0 shows that a move of 4% or more was seen.
  float wantLargeMoveValue;  // the second state value, 7 before the update
};

TEST(IndexScore, LargeMovesSetTheRunLongScoreSmallOnesKeepIt) {
  // The move is measured against PREV: 5000 after 4800 is 200 / 4800 = 4.17%. Exactly 4% either
  // way counts as large (5200 after 5000), while 5199 leaves the score alone. With PREV below 1 no
  // move is scored and the index just becomes the new PREV.
  const IndexCase cases[] = {
      {"first update, PREV 0", 0, 0, 4800, 0, 7},
      {"PREV 0 keeps an earlier score", 0, -1, 4800, -1, 7},
      {"PREV below 1 is replaced", 0.5f, 1, 4800, 1, 7},
      {"5000 after 4800 (+4.17%)", 4800, 0, 5000, 1, 0},
      {"5100 after 5000 (+2%) keeps 1", 5000, 1, 5100, 1, 7},
      {"4890 after 5100 (-4.12%)", 5100, 1, 4890, -1, 0},
      {"exactly +4%", 5000, -1, 5200, 1, 0},
      {"exactly -4%", 5000, 1, 4800, -1, 0},
      {"just under +4% keeps -1", 5000, -1, 5199, -1, 7},
      {"just under -4% keeps 1", 5000, 1, 4801, 1, 7},
  };
  for (const IndexCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::array<float, 5> state{c.previous, 7, 3, -0.15000009f, 2};
    // The scoring updates this and the state in place, so each case works on its own copy.
    float moveScore = c.moveScore;
    const IndicatorScores s = ScoreMarketFigures(Neutral(c.index), state, moveScore);
    EXPECT_EQ(moveScore, c.wantScore);
    EXPECT_EQ(s.indexMove, c.wantScore);
    // The sum equals the index score alone, which also checks that the other four figures score 0.
    EXPECT_EQ(s.Sum(), c.wantScore);
    EXPECT_EQ(state[kPreviousIndex], c.index);
    EXPECT_EQ(state[kLargeMoveValue], c.wantLargeMoveValue);
    EXPECT_EQ(state[kCarriedValue], 3);
    EXPECT_EQ(state[kIndicatorCount], 2) << "the count is the history's business";
  }
}

TEST(IndexScore, TheWeeksOfARunFollowOneAnother) {
  // State and score live outside the loop, so each week is measured against the one before: 5100
  // keeps the 1 earned by 5000, and 4900 keeps the -1 earned by 4890.
  std::array<float, 5> state{};
  float moveScore = 0;
  const float weeks[] = {4800, 5000, 5100, 4890, 4900};
  const float scores[] = {0, 1, 1, -1, -1};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(weeks[i]);
    EXPECT_EQ(ScoreMarketFigures(Neutral(weeks[i]), state, moveScore).indexMove, scores[i]);
    EXPECT_EQ(state[kPreviousIndex], weeks[i]);
  }
}

struct BandCase {
  float value;
  float want;
};

TEST(BandScores, PutCallBandsFirstMatchWins) {
  // Each upper limit up to 1.1 belongs to its own band: 0.25 still scores -3, and 0.26 falls
  // through to -2. At the top, 1.3 scores 1 and 1.31 scores 2.
  const BandCase cases[] = {
      {0.01f, -3}, {0.25f, -3}, {0.26f, -2}, {0.5f, -2}, {0.51f, -1}, {0.9f, -1}, {0.91f, 0},
      {1.0f, 0},   {1.1f, 0},   {1.2f, 1},   {1.3f, 1},  {1.31f, 2},  {2.0f, 2},  {9.5f, 2},
  };
  for (const BandCase& c : cases) EXPECT_EQ(PutCallScore(c.value), c.want) << c.value;
}

TEST(BandScores, PeRatio) {
  // Both limits are inclusive: 16 earns the 1 and 20 the -1, with 0 strictly between them.
  const BandCase cases[] = {{1, 1}, {16, 1}, {16.01f, 0}, {18, 0}, {19.99f, 0}, {20, -1}, {35, -1}};
  for (const BandCase& c : cases) EXPECT_EQ(PeRatioScore(c.value), c.want) << c.value;
}

TEST(BandScores, PrimeSpreadScoresTwoOnlyBetweenAQuarterAndAHalf) {
  // The scores do not rise steadily with the spread: 0.5 gives 2, but 0.51 drops back to 1. Both
  // 0.25 and -0.25 still score 0, and -0.5 still scores -1.
  const BandCase cases[] = {
      {1, 1}, {0.51f, 1},  {0.5f, 2},   {0.4f, 2},   {0.26f, 2},   {0.25f, 0},
      {0, 0}, {-0.25f, 0}, {-0.3f, -1}, {-0.5f, -1}, {-0.51f, -2}, {-0.8f, -2},
  };
  for (const BandCase& c : cases) EXPECT_EQ(PrimeSpreadScore(c.value), c.want) << c.value;
}

// The rate figures as typed, through the whole scoring: the spreads are
// taken in single precision and the previous spread is carried.
struct RateCase {
  const char* name;
  float discount, bill, previousSpread;
  // The wanted spread is compared exactly, as it is what the next update takes as its previous
  // spread.
  float wantS4, wantSpread;
  float prime, muni;
  float wantS5;
};

TEST(RateScores, SpreadsOfTypedRates) {
  // A spread above 0.25 scores 2 when it has risen (0.5 after 0.3) and 1 when it has fallen (0.5
  // after 0.6). 5.3 less 5.8 is exactly -0.5 because both roundings are equal and cancel. Where
  // they do not, the wanted spread is written as the same subtraction: 5.4f - 6.0f is not the
  // float nearest to -0.6.
  const RateCase cases[] = {
      {"spread 0.5 above a previous 0.3", 6, 5.5f, 0.3f, 2, 0.5f, 8, 7.6f, 2},
      {"spread 0.5 below a previous 0.6", 6, 5.5f, 0.6f, 1, 0.5f, 8, 7, 1},
      {"spread 0.25 is not above 0.25", 6.25f, 6, -1, 1, 0.25f, 8, 8.3f, -1},
      {"spread 0 above a previous -1", 6, 6, -1, 1, 0, 8, 8.8f, -2},
      {"spread -0.5", 5.5f, 6, 0, -1, -0.5f, 8, 8, 0},
      {"spread -0.5 from 5.3 and 5.8", 5.3f, 5.8f, 0, -1, -0.5f, 8, 7.75f, 0},
      {"spread -0.6", 5.4f, 6, 0, -2, 5.4f - 6.0f, 8, 7.5f, 2},
      {"spread -0.25", 5.75f, 6, 0, -1, -0.25f, 8, 8.5f, -1},
      // 5.9 and 5.8 are not exact: the single-precision differences lie
      // just above -0.1 and just above -0.2.
      {"5.9 less 6 lies above -0.1", 5.9f, 6, 0, 1, 5.9f - 6.0f, 8, 8.25f, 0},
      {"5.8 less 6 lies above -0.2", 5.8f, 6, 0, 0, 5.8f - 6.0f, 8, 8, 0},
  };
  for (const RateCase& c : cases) {
    SCOPED_TRACE(c.name);
    MarketFigures f = Neutral(4800);
    f.discountRate = c.discount;
    f.billRate = c.bill;
    f.primeRate = c.prime;
    f.muniRate = c.muni;
    // The previous index equals the new one, so the index adds no move; the fourth entry is the
    // previous spread.
    std::array<float, 5> state{4800, 0, 0, c.previousSpread, 0};
    float moveScore = 0;
    const IndicatorScores s = ScoreMarketFigures(f, state, moveScore);
    EXPECT_EQ(s.discountSpread, c.wantS4);
    EXPECT_EQ(state[kPreviousSpread], c.wantSpread);
    EXPECT_EQ(s.primeSpread, c.wantS5);
  }
}

TEST(Reading, AllBullishScoresAddToEightAndAreLimitedToFive) {
  // The values go in by position: index, put/call, P/E, prime, discount, bill and muni rate. The
  // discount spread is 6 - 5.5 = 0.5, up from 0.3, and the prime spread 8 - 7.6 = 0.4, so each
  // scores 2.
  MarketFigures f{5000, 1.31f, 16, 8, 6, 5.5f, 7.6f};
  std::array<float, 5> state{4800, 9, 0, 0.3f, 0};
  float moveScore = 0;
  const IndicatorScores s = ScoreMarketFigures(f, state, moveScore);
  EXPECT_EQ(s.indexMove, 1);
  EXPECT_EQ(s.peRatio, 1);
  EXPECT_EQ(s.putCall, 2);
  EXPECT_EQ(s.discountSpread, 2);
  EXPECT_EQ(s.primeSpread, 2);
  EXPECT_EQ(s.Sum(), 8);

  StockList sl;
  // The sum itself is not limited; appending cuts the 8 to 5 as it stores it.
  AppendReading(sl, s.Sum());
  EXPECT_EQ(sl.IndicatorState[kIndicatorCount], 1);
  EXPECT_EQ(sl.IndicatorHistory[1], 5);
  EXPECT_EQ(sl.IndicatorHistory[0], 0) << "entry 0 is never written";
}

TEST(Reading, LimitedToMinusFiveToFive) {
  const BandCase cases[] = {{8, 5}, {6, 5}, {5, 5}, {3, 3}, {0, 0}, {-5, -5}, {-6, -5}, {-9, -5}};
  for (const BandCase& c : cases) EXPECT_EQ(LimitReading(c.value), c.want) << c.value;
}

TEST(History, CountsUpToFortyThenDropsTheOldest) {
  StockList sl;
  for (int k = 1; k <= 40; ++k) {
    // k % 11 - 5 runs from -5 to 5, so the limit changes none of these readings and neighbouring
    // entries differ, which makes a wrong shift show up.
    AppendReading(sl, static_cast<float>(k % 11 - 5));
    EXPECT_EQ(sl.IndicatorState[kIndicatorCount], k);
  }
  for (int k = 1; k <= 40; ++k) EXPECT_EQ(sl.IndicatorHistory[k], k % 11 - 5) << k;

  AppendReading(sl, 9);  // the 41st, limited to 5
  EXPECT_EQ(sl.IndicatorState[kIndicatorCount], 40);
  // Each entry now holds its former neighbour's reading: entry 1 has -3, which was the second
  // reading (2 % 11 - 5).
  for (int k = 1; k <= 39; ++k) EXPECT_EQ(sl.IndicatorHistory[k], (k + 1) % 11 - 5) << k;
  EXPECT_EQ(sl.IndicatorHistory[40], 5);
  EXPECT_EQ(sl.IndicatorHistory[41], 0) << "nothing is written past entry 40";
}

TEST(History, ACountPastTheTableIsAFailure) {
  StockList sl;
  // The count decides which entry is written, so one that leads outside entries 1 to 40 has to
  // fail before the history is touched.
  sl.IndicatorState[kIndicatorCount] = -3;
  EXPECT_THROW(AppendReading(sl, 1), RunFailure);
}

}  // namespace
}  // namespace tarvex
