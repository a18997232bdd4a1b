// The stock list store: the current list (or, in multi-list runs, all three)
// with its tables, scalars and the constant tables filled at start-up.
#pragma once

#include <array>
#include <string>

#include "store/date_window.h"

namespace tarvex {

constexpr int kSlots = 92;    // stock slots 0..91 (1..90 in use)
constexpr int kPeriods = 56;  // periods 0..55 (1..52 in use)
constexpr int kHistory = 54;  // IndicatorHistory 0..53
constexpr int kMaxStocks = 30;
constexpr int kMaxPeriods = 52;
inline const std::string EmptySlotName = "----";

struct StockList {
  // PriceTable[slot][period]; 0 means no price.
  std::array<std::array<float, kPeriods>, kSlots> PriceTable{};
  std::array<std::string, kSlots> StockNames{};
  std::array<float, kPeriods> PeriodDates{};  // YYMMDD (store/date_window.h), 0 = no date
  std::array<float, kSlots> EpsRank{};        // 1..99, 0 = not entered
  std::array<float, kSlots> Timeliness{};     // 1..5 (E..A), 0 = not entered
  std::array<float, kHistory> IndicatorHistory{};
  // Index value of the last update; large-move value; carried value;
  // interest-rate spread of the last update; IndicatorCount.
  std::array<float, 5> IndicatorState{};

  int CurrentList = 0;  // 1..3; 0: none chosen yet
  float StockCount = 0;
  float PeriodCount = 0;
  int SlotOffset = 0;         // 0, 30 or 60: where the list stands in the tables
  bool AllListsMode = false;  // a run over all three lists (sort, analysis, input forms)

  // Constant tables, filled at start-up.
  std::array<float, 13> DaysInMonth{};                      // 1..12
  std::array<std::string, 6> TimelinessLetters{};           // 0..5, 0 = ""
  std::array<std::array<std::string, 4>, 4> ActionWords{};  // (1..3, 1..3)

  void FillConstantTables();
};

}  // namespace tarvex
