// One market reading of a week, as main-menu choice 0 and `tarvex
// indicators` add it: what each of the seven figures may be, the reading
// scored and kept with the list, and the recommendation it gives.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "advice/indicator_scoring.h"
#include "store/stock_list.h"

namespace tarvex {

// The index value is a whole number in this range (the answer rounded,
// halves to even). 0 adds no reading: it asks for the chart only.
constexpr int kLeastIndexValue = -kMaxIndexValue;
constexpr int kMostIndexValue = kMaxIndexValue;

// The index value an answer gives, made whole; no value when it is refused
// (out of range, or no number a float holds).
std::optional<float> AcceptIndexValue(std::string_view answer);

// The least value each of the other figures takes; none has an upper bound.
constexpr float kLeastPutCall = 0.01f;
constexpr float kLeastPeRatio = 1;
constexpr float kLeastPrimeRate = 1;
constexpr float kLeastDiscountRate = 0.5f;
constexpr float kLeastBillRate = 1;
constexpr float kLeastMuniRate = 1;

// The value an answer to such a figure gives; no value when it lies below
// `least`. A number beyond the float range throws RunFailure, as
// TextToNumber does.
std::optional<float> AcceptFigure(std::string_view answer, float least);

// Scores the figures with the list's carried values and the run-long
// index-move score, and appends the reading to the list's history.
IndicatorScores AddMarketReading(StockList& list, const MarketFigures& figures,
                                 float& indexMoveScore);

// The latest reading held (entry 0, which is 0, when there is none).
float LatestReading(const StockList& list);

struct Recommendation {
  int column = 0;  // where the line starts on row 22 of the chart
  std::string text;
};

// The recommendation for the latest reading; none for a reading outside
// -5..5 (only an edited file holds one).
std::optional<Recommendation> RecommendationFor(float latest);

}  // namespace tarvex
