#include "advice/indicator_scoring.h"

#include <string>

#include "base/conversions.h"
#include "base/failure.h"

namespace tarvex {

namespace {

// A move of the index by this many per cent or more counts as large.
constexpr float kLargeMove = 4;

// A history subscript; one outside the table is a failure.
int HistorySubscript(double k) {
  const int i = RoundToWhole(k);
  if (i < 0 || i >= kHistory) throw RunFailure("Subscript out of range");
  return i;
}

}  // namespace

std::optional<float> WholeIndexValue(double typed) {
  // Checked before rounding: a value beyond every whole number fails it.
  if (!(typed > -kMaxIndexValue - 1 && typed < kMaxIndexValue + 1)) return std::nullopt;
  const int whole = RoundToWhole(typed);
  if (whole < -kMaxIndexValue || whole > kMaxIndexValue) return std::nullopt;
  return static_cast<float>(whole);
}

namespace {

// The text without the commas of digits grouped in threes (" 9,999,999.5"
// -> " 9999999.5"); any other text as it is.
std::string WithoutGrouping(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const auto digits = [&text](std::size_t from) {
    std::size_t n = 0;
    while (from + n < text.size() && text[from + n] >= '0' && text[from + n] <= '9') ++n;
    return n;
  };
  const std::size_t lead = digits(i);
  if (lead == 0 || lead > 3) return std::string(text);
  std::string out(text.substr(0, i + lead));
  std::size_t pos = i + lead;
  bool grouped = false;
  while (pos < text.size() && text[pos] == ',' && digits(pos + 1) == 3) {
    out.append(text.substr(pos + 1, 3));
    pos += 4;
    grouped = true;
  }
  // The groups end the number's whole part: at the text's end, a point or
  // a blank.
  if (!grouped || (pos < text.size() && text[pos] != '.' && text[pos] != ' ')) {
    return std::string(text);
  }
  out.append(text.substr(pos));
  return out;
}

}  // namespace

std::optional<float> ReadIndexValue(std::string_view text) {
  float typed = 0;
  try {
    typed = TextToNumber(WithoutGrouping(text));
  } catch (const RunFailure&) {
    return std::nullopt;
  }
  return WholeIndexValue(typed);
}

float PeRatioScore(float pe) {
  float score = 0;
  if (pe <= 16) score = 1;
  if (pe >= 20) score = -1;
  return score;
}

float PutCallScore(float pc) {
  if (pc <= 0.25f) return -3;
  if (pc <= 0.5f) return -2;
  if (pc <= 0.9f) return -1;
  if (pc > 1.3f) return 2;
  if (pc > 1.1f) return 1;
  return 0;
}

float DiscountSpreadScore(float spread, float previousSpread) {
  float score = 0;
  if (spread > -0.1f) score = 1;
  if (spread > previousSpread && spread > 0.25f) score = 2;
  if (spread < -0.2f) score = -1;
  if (spread < -0.5f) score = -2;
  return score;
}

float PrimeSpreadScore(float gap) {
  // Only the band just above 0.25 up to 0.5 scores 2; a wider gap scores 1.
  if (gap > 0.5f) return 1;
  if (gap > 0.25f) return 2;
  if (gap < -0.5f) return -2;
  if (gap < -0.25f) return -1;
  return 0;
}

IndicatorScores ScoreMarketFigures(const MarketFigures& f, std::array<float, 5>& state,
                                   float& indexMoveScore) {
  IndicatorScores s;

  // Index: a move of 4% or more either way sets the run-long move score;
  // a smaller move keeps the score of the last large one.
  float& previousIndex = state[kPreviousIndex];
  if (previousIndex < 1) previousIndex = f.index;
  const float pct =
      Store(Divide((static_cast<double>(f.index) - previousIndex) * 100, previousIndex));
  if (pct >= kLargeMove) {
    indexMoveScore = 1;
    state[kLargeMoveValue] = 0;
  }
  if (pct <= -kLargeMove) {
    indexMoveScore = -1;
    state[kLargeMoveValue] = 0;
  }
  previousIndex = f.index;
  s.indexMove = indexMoveScore;

  s.peRatio = PeRatioScore(f.peRatio);
  s.putCall = PutCallScore(f.putCall);

  const float spread = Store(static_cast<double>(f.discountRate) - f.billRate);
  s.discountSpread = DiscountSpreadScore(spread, state[kPreviousSpread]);
  state[kPreviousSpread] = spread;

  const float gap = Store(static_cast<double>(f.primeRate) - f.muniRate);
  s.primeSpread = PrimeSpreadScore(gap);
  return s;
}

float LimitReading(float sum) {
  if (sum > 5) return 5;
  if (sum < -5) return -5;
  return sum;
}

void AppendReading(StockList& list, float sum) {
  float& count = list.IndicatorState[kIndicatorCount];
  count = Store(static_cast<double>(count) + 1);
  if (count > kMaxReadings) {
    count = kMaxReadings;
    for (int k = 1; k < kMaxReadings; ++k) list.IndicatorHistory[k] = list.IndicatorHistory[k + 1];
  }
  list.IndicatorHistory[HistorySubscript(count)] = LimitReading(sum);
}

}  // namespace tarvex
