// The bull/bear chart's recommendation: the line that the latest reading
// calls for. The chart screen itself is ShowBullBearChart (market_indicators.h).
#pragma once

#include <optional>
#include <string>

namespace tarvex {

struct Recommendation {
  int column = 0;  // where the line starts on row 22
  std::string text;
};

// The recommendation for the latest reading; none for a reading outside
// -5..5 (only an edited file holds one).
std::optional<Recommendation> RecommendationFor(float latest);

}  // namespace tarvex
