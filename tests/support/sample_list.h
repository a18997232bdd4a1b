// Stock lists for the list-file tests: a rich list that uses every table,
// and the expected bytes of a saved fresh store.
#pragma once

#include <cstdio>
#include <string>

#include "base/conversions.h"
#include "store/stock_list.h"

namespace tarvex::testing {

// `n` copies of `text`.
inline std::string Times(int n, const std::string& text) {
  std::string out;
  for (int i = 0; i < n; ++i) out += text;
  return out;
}

// The bytes WriteList gives for a store without stocks and periods: the
// period count is raised to 1 and every slot is marked unused.
inline std::string FreshListFile() {
  const std::string e = "\r\n";
  return "++" + e + " 0  1 " + e + "----,----,----," + e + Times(6, "----,----,----,----," + e) +
         "----,----,----," + e + " 0 ," + e + Times(9, "  0.00,") + e + Times(10, "  0.00,") + e +
         Times(10, "  0.00,") + e + "  0.00," + e + Times(3, Times(10, " 0 ,") + e) +
         Times(2, Times(15, " 0 ,") + e) + " 0 , 0 , 0 , 0 , 0 , 0 " + e;
}

// Fills slots offset+1..offset+stocks and periods 1..periods with values
// that survive the file: prices in cents, whole dates, ranks and readings.
// `seed` varies the values so that two lists differ.
inline void FillRichList(StockList& sl, int stocks, int periods, int seed = 0, int offset = 0) {
  sl.StockCount = static_cast<float>(stocks);
  sl.PeriodCount = static_cast<float>(periods);
  for (int s = 1; s <= stocks; ++s) {
    const int slot = s + offset;
    sl.StockNames[slot] = "STOCK " + std::to_string(s + seed) + (s % 3 == 0 ? "(N)" : "-AB");
    sl.EpsRank[slot] = static_cast<float>((s * 7 + seed) % 99 + 1);
    sl.Timeliness[slot] = static_cast<float>((s + seed) % 6);
    for (int p = 1; p <= periods; ++p) {
      // From -99.99 up to 999.99, in cents, read the way the file reads them.
      const int cents = ((s * 1009 + p * 9173 + seed * 31) % 110000) - 9999;
      char text[16];
      std::snprintf(text, sizeof text, "%.2f", cents / 100.0);
      sl.PriceTable[slot][p] = TextToNumber(text);
    }
  }
  for (int p = 1; p <= periods; ++p) {
    const int week = p + seed;
    sl.PeriodDates[p] = static_cast<float>(870000 + (week / 4 % 12 + 1) * 100 + week % 28 + 1);
    sl.IndicatorHistory[p] = static_cast<float>((p * 3 + seed) % 11 - 5);
  }
  sl.IndicatorState = {1234.5f, 0, static_cast<float>(3 + seed), 1.25f,
                       static_cast<float>(periods < 40 ? periods : 40)};
}

}  // namespace tarvex::testing
