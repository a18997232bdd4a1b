// What a price may be: a finite number up to 999,999.99. Typed prices and
// prices read from price files are checked against it as written; a list
// file may still hold others (it is loaded as it stands), and the commands
// and screens that compute with prices name the first one they meet.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "store/stock_list.h"

namespace tarvex {

constexpr double kMaxPrice = 999999.99;

// A value as written (double precision, before binary32): finite and at
// most kMaxPrice. Values below 0 are not refused here: a typed one is no
// price (0), a file's not above 0 is skipped by its reader.
bool WithinPriceLimit(double written);

// A stored price the rule refuses: not finite, or beyond kMaxPrice either
// way (999,999.99 is stored as 1,000,000, which stays within).
bool StoredPriceOutOfRange(float stored);

struct BadPrice {
  int slot;
  int period;
  float value;
};

// The first stored price out of range of the list in memory (stocks
// 1..StockCount, periods 1..PeriodCount of slots above SlotOffset), in
// slot then period order; no value when every price keeps the rule.
std::optional<BadPrice> FindBadPrice(const StockList& sl);

// "stock 2 (NAME), period 5 (12/18/26): price 1E+30 is out of range ..."
// with the period's date as MM/DD/YY and `name` standing for the stock's
// name (the name as stored when empty).
std::string BadPriceText(const StockList& sl, const BadPrice& bad, std::string_view name = {});

}  // namespace tarvex
