// Helpers for the list-maintenance tests: list files built from a store,
// and stores loaded from list files.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/program.h"
#include "base/failure.h"
#include "run/control_transfers.h"
#include "session/list_load_save.h"
#include "support/session.h"

namespace tarvex::testing {

// The bytes of a list file saved from a store that `fill` prepares.
inline std::string ListBytes(const std::function<void(StockList&)>& fill) {
  Session s;
  s.rs->list.FillConstantTables();
  fill(s.rs->list);
  s.rs->list.CurrentList = 1;
  EXPECT_THROW(WriteList(*s.rs), ToMainMenu);
  return s.ReadFile("DATA1.LIS");
}

// Loads these list-file bytes into `out`; false when the load gave the
// "NO STOCKS IN LIST" notice.
inline bool TryLoad(const std::string& bytes, StockList& out) {
  Session s;
  s.rs->list.FillConstantTables();
  s.WriteFile("DATA1.LIS", bytes);
  s.rs->list.CurrentList = 1;
  const int bells = s.backend.bells;
  EXPECT_THROW(LoadList(*s.rs), ToMainMenu);
  out = s.rs->list;
  return s.backend.bells == bells;
}

// The store as a load of these list-file bytes leaves it.
inline StockList Loaded(const std::string& bytes) {
  StockList out;
  EXPECT_TRUE(TryLoad(bytes, out)) << "the file did not load";
  return out;
}

// Text the loader skips before the marker: a save drops it, so a file that
// starts with it tells whether a save took place.
inline const std::string kUnsavedMark = "NOT SAVED YET\r\n";

}  // namespace tarvex::testing
