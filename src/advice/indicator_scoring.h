// Scoring of the weekly market figures into one bull/bear reading, and the
// indicator history that keeps the readings. Pure: no console, no files.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "store/stock_list.h"

namespace tarvex {

// Positions in StockList::IndicatorState.
constexpr int kPreviousIndex = 0;   // index value of the last update (PREV)
constexpr int kLargeMoveValue = 1;  // cleared whenever a large index move is seen
constexpr int kCarriedValue = 2;    // only carried through load and save
constexpr int kPreviousSpread = 3;  // discount spread of the last update
constexpr int kIndicatorCount = 4;  // number of readings held

constexpr int kMaxReadings = 40;

// The largest index value taken, either way: seven digits, which the list
// file writes exactly (binary32 holds every whole number up to 2^24).
constexpr int kMaxIndexValue = 9999999;

// The index value of a typed figure: made whole, halves to even; no value
// when it lies beyond kMaxIndexValue either way.
std::optional<float> WholeIndexValue(double typed);

// The index value of the text typed at its prompt: the number it begins
// with (as any typed number is read), digits grouped in threes by commas
// taken as one number (48,123 is 48123), made whole; no value when that is
// beyond kMaxIndexValue or beyond every number.
std::optional<float> ReadIndexValue(std::string_view text);

// The figures of one update, as typed (the index already made whole).
struct MarketFigures {
  float index = 0;         // X: stock index value
  float putCall = 0;       // PC: put/call price premium
  float peRatio = 0;       // PE: industrials price/earnings ratio
  float primeRate = 0;     // PR, per cent
  float discountRate = 0;  // FD, per cent
  float billRate = 0;      // TB: three-month bill rate, per cent
  float muniRate = 0;      // MB: tax-exempt municipal bond rate, per cent
};

// The five scores of one update; the reading is their sum.
struct IndicatorScores {
  float indexMove = 0;       // IndexMoveScore after the update
  float peRatio = 0;         // S2
  float putCall = 0;         // S3
  float discountSpread = 0;  // S4
  float primeSpread = 0;     // S5
  float Sum() const { return indexMove + peRatio + putCall + discountSpread + primeSpread; }
};

// The single scores. Each follows its bands in order; a later band of the
// discount spread overrides an earlier one.
float PeRatioScore(float pe);
float PutCallScore(float pc);
float DiscountSpreadScore(float spread, float previousSpread);
float PrimeSpreadScore(float gap);

// Scores the figures. Updates the carried values of `state` (previous
// index, large-move value, previous spread) and the run-long
// `indexMoveScore`; leaves the count and the history alone.
IndicatorScores ScoreMarketFigures(const MarketFigures& figures, std::array<float, 5>& state,
                                   float& indexMoveScore);

// A reading limited to -5..5.
float LimitReading(float sum);

// Appends a reading (limited to -5..5) to the history: the count goes up
// by one; past 40 it stays 40 and the oldest reading drops out.
void AppendReading(StockList& list, float sum);

}  // namespace tarvex
