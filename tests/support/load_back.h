// Reads a saved list file back the way the program does: a fresh session
// loads it and the store is returned.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "base/failure.h"
#include "run/control_transfers.h"
#include "session/list_load_save.h"
#include "store/list_file.h"
#include "support/sample_list.h"
#include "support/session.h"

namespace tarvex::testing {

// The store after loading `bytes` as list `list`; a file that does not load
// fails the test.
inline StockList LoadedList(const std::string& bytes, int list = 1) {
  Session s;
  s.WriteFile(ListFileName(list), bytes);
  s.rs->list.CurrentList = list;
  EXPECT_THROW(LoadList(*s.rs), ToMainMenu);
  EXPECT_EQ(s.backend.bells, 0) << "the saved file loads";
  return s.rs->list;
}

// The file the program writes for a list of `stocks` stocks and `periods`
// periods (FillRichList's names and prices, varied by `seed`).
inline std::string SavedListText(int stocks, int periods, int seed, int list = 1) {
  Session s;
  FillRichList(s.rs->list, stocks, periods, seed);
  s.rs->list.CurrentList = list;
  s.rs->list.AllListsMode = true;  // the save returns instead of showing the menu
  WriteList(*s.rs);
  return s.ReadFile(ListFileName(list));
}

}  // namespace tarvex::testing
