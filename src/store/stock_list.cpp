#include "store/stock_list.h"

namespace tarvex {

void StockList::FillConstantTables() {
  // Filled row by row: (1,1), (1,2), (1,3), (2,1), ...
  static const char* const kActionWords[9] = {
      "CONS A BUY", "CONS A SELL", "SELL",       "BUY",         "HOLD/WAIT",
      "SELL",       "BUY",         "CONS A BUY", "CONS A SELL",
  };
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) ActionWords[i][j] = kActionWords[(i - 1) * 3 + (j - 1)];
  }
  // February always has 29 days: the date check knows no leap years.
  static const float kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int m = 1; m <= 12; ++m) DaysInMonth[m] = kDays[m - 1];
  static const char* const kLetters[6] = {"", "E", "D", "C", "B", "A"};
  for (int t = 0; t <= 5; ++t) TimelinessLetters[t] = kLetters[t];
}

}  // namespace tarvex
