// Three lists that the sort of all lists changes: three stocks each, names
// in reverse order with tickers ("Co C1-C1(N)": ticker C1), sharing their
// four periods of 1987.
#pragma once

#include <string>

#include "session/list_load_save.h"
#include "store/list_file.h"
#include "support/sample_list.h"
#include "support/session.h"

namespace tarvex::testing {

inline std::string UnsortedTickerList(int n) {
  Session s;
  StockList& sl = s.rs->list;
  FillRichList(sl, 3, 4, 0);
  for (int i = 1; i <= 3; ++i) {
    const std::string t = std::string(1, static_cast<char>('D' - i)) + std::to_string(n);
    sl.StockNames[i] = "Co " + t + "-" + t + "(N)";
  }
  sl.CurrentList = n;
  sl.AllListsMode = true;
  WriteList(*s.rs);
  return s.ReadFile(ListFileName(n));
}

// A CSV of every ticker of those lists with a close on 2026-12-18.
inline std::string TickerCloses() {
  std::string text = "Ticker,Date,Close\n";
  for (int n = 1; n <= 3; ++n) {
    for (char c : {'A', 'B', 'C'})
      text += std::string(1, c) + std::to_string(n) + ",2026-12-18,12.5\n";
  }
  return text;
}

}  // namespace tarvex::testing
