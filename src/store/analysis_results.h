// Per-slot results of the buy/sell analysis, kept between analyses: an
// analysis overwrites the entries of the stocks it computes and leaves every
// other slot as it was.
#pragma once

#include <array>
#include <string>

#include "store/stock_list.h"

namespace tarvex {

struct AnalysisResults {
  // The action text per slot ("BUY", "SELL", ...); emptied by ResetList.
  std::array<std::string, kSlots> ActionText{};
  // "--" (no projection), "S$" (a price to sell at) or "B$" (to buy at).
  std::array<std::string, kSlots> ProjectionMark{};
  // The projected price, a multiple of 0.125; 0 with the mark "--".
  std::array<float, kSlots> ProjectedPrice{};
  // Mean of the stock's non-zero prices.
  std::array<float, kSlots> MeanPrice{};
  // The stock's latest positive price.
  std::array<float, kSlots> LastPrice{};
  // Latest price against the quadratic mean of the recent prices, weighted
  // by the EPS rank; carried over when it cannot be computed.
  std::array<float, kSlots> StrengthRatio{};
  // Spread of the prices around the mean.
  std::array<float, kSlots> PriceDispersion{};
  // 1000 x dispersion / mean, rounded down; 0 means not available.
  std::array<float, kSlots> VolatilityFigure{};
  // Number of periods with a non-zero price.
  std::array<int, kSlots> PricedPeriods{};
};

}  // namespace tarvex
