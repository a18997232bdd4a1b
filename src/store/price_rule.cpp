/*
 * Checks prices against one limit, both as written and as stored, and finds and words the first
 * stored price that breaks it.
 */
#include "store/price_rule.h"

#include <cmath>

#include "base/conversions.h"
#include "store/date_window.h"

namespace tarvex {

namespace {

// Counts of a list as loaded, kept within the tables.
int Bounded(float n, int limit) {
  // Written as a negation so that NaN, for which the comparison is false, also gives 0.
  if (!(n >= 0)) return 0;
  // The limit is tested before rounding, so an infinite or huge count never reaches lround.
  return n > static_cast<float>(limit) ? limit : static_cast<int>(std::lround(n));
}

}  // namespace

bool WithinPriceLimit(double written) { return std::isfinite(written) && written <= kMaxPrice; }

bool StoredPriceOutOfRange(float stored) {
  return !std::isfinite(stored) || std::fabs(stored) > static_cast<float>(kMaxPrice);
}

std::optional<BadPrice> FindBadPrice(const StockList& sl) {
  const int stocks = Bounded(sl.StockCount, kMaxStocks);
  const int periods = Bounded(sl.PeriodCount, kMaxPeriods);
  // The cap is 92 - 1 - 30 = 61, so the offset plus 30 stocks ends at slot 91, the last one in
  // PriceTable.
  const int offset = Bounded(sl.SlotOffset, kSlots - 1 - kMaxStocks);
  for (int s = offset + 1; s <= offset + stocks; ++s) {
    for (int p = 1; p <= periods; ++p) {
      if (StoredPriceOutOfRange(sl.PriceTable[s][p])) return BadPrice{s, p, sl.PriceTable[s][p]};
    }
  }
  return std::nullopt;
}

std::string BadPriceText(const StockList& sl, const BadPrice& bad, std::string_view name) {
  const float date = sl.PeriodDates[bad.period];
  std::string text = "stock " + std::to_string(bad.slot) + " (" +
                     std::string(name.empty() ? std::string_view(sl.StockNames[bad.slot]) : name) +
                     "), period " + std::to_string(bad.period);
  text += IsRealDate(date) ? " (" + DateText(date) + ")" : " (no date)";
  std::string value = NumberToText(bad.value);
  // A leading blank would double the space after the word "price".
  if (!value.empty() && value.front() == ' ') value.erase(0, 1);
  return text + ": price " + value + " is out of range (-999,999.99 to 999,999.99)";
}

}  // namespace tarvex
