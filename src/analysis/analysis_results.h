// Per-slot results of the buy/sell analysis, kept between analyses.
#pragma once

#include <array>
#include <string>

#include "store/stock_list.h"

namespace tarvex {

struct AnalysisResults {
  // The action text per slot ("BUY", "SELL", ...); emptied by ResetList.
  std::array<std::string, kSlots> ActionText{};
};

}  // namespace tarvex
