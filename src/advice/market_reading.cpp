/*
 * Checks typed market figures, scores a set of them into the list's history and picks the advice
 * line for a reading. The Accept functions judge one answer each; AddMarketReading then scores the
 * set and appends its sum. LatestReading fetches the newest entry, the value RecommendationFor
 * turns into a line.
 */
#include "advice/market_reading.h"

#include <cmath>

#include "base/conversions.h"
#include "base/failure.h"

namespace tarvex {

namespace {

// Readings -5,-4 give line 1, -3,-2 line 2, ..., 3,4 line 5 and 5 line 6.
const Recommendation kRecommendations[6] = {
    {17, "INDICATORS ARE VERY BEARISH---GO TO 100% CASH"},
    {14, "INDICATORS ARE MODERATELY BEARISH----GO TO 50% CASH"},
    {15, "INDICATORS ARE NEUTRAL----USE SELECTIVE INVESTMENT"},
    {12, "INDICATORS ARE MODERATELY BULLISH----GO TO 75% INVESTED"},
    {15, "INDICATORS ARE VERY BULLISH----GO TO 90% INVESTED"},
    {15, "INDICATORS ARE EXTREMELY BULLISH----GO TO 100% INVESTED"},
};

}  // namespace

std::optional<float> AcceptIndexValue(std::string_view answer) {
  try {
    return ReadIndexValue(answer);
  } catch (const RunFailure&) {
    return std::nullopt;
  }
}

std::optional<float> AcceptFigure(std::string_view answer, float least) {
  const float value = TextToNumber(answer);
  if (value < least) return std::nullopt;
  return value;
}

IndicatorScores AddMarketReading(StockList& list, const MarketFigures& figures,
                                 float& indexMoveScore) {
  const IndicatorScores scores = ScoreMarketFigures(figures, list.IndicatorState, indexMoveScore);
  // The history keeps the sum cut to -5..5, so scores adding up to 8 are stored as 5, while the
  // caller gets them uncut.
  AppendReading(list, scores.Sum());
  return scores;
}

float LatestReading(const StockList& list) {
  const int count = RoundToWhole(list.IndicatorState[kIndicatorCount]);
  if (count < 0 || count >= kHistory) throw RunFailure("Subscript out of range");
  return list.IndicatorHistory[count];
}

std::optional<Recommendation> RecommendationFor(float latest) {
  const double v = Floor((static_cast<double>(latest) + 5) / 2 + 1);
  if (v < 1 || v > 6) return std::nullopt;
  return kRecommendations[static_cast<int>(v) - 1];
}

}  // namespace tarvex
