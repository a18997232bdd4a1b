// Reads a saved list file back the way the program does: a fresh session
// loads it and the store is returned.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "shell/failure.h"
#include "store/list_file.h"
#include "support/session.h"

namespace tarvex::testing {

// The store after loading `bytes` as list `list`; a file that does not load
// fails the test.
inline StockList LoadedList(const std::string& bytes, int list = 1) {
  Session s;
  s.WriteFile(ListFileName(static_cast<float>(list)), bytes);
  s.rs->list.CurrentList = static_cast<float>(list);
  EXPECT_THROW(LoadList(*s.rs), ToMainMenu);
  EXPECT_EQ(s.backend.bells, 0) << "the saved file loads";
  return s.rs->list;
}

}  // namespace tarvex::testing
