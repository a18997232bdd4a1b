// Stock lists for the price update's sessions: periods dated five a month
// from 1/1/87 (the 1st, 6th, 11th, 16th and 21st), and a price for every
// stock and period that tells where it came from.
#pragma once

#include <string>
#include <vector>

#include "app/program.h"
#include "base/failure.h"
#include "run/control_transfers.h"
#include "session/list_load_save.h"
#include "store/list_file.h"
#include "support/scripted_backend.h"
#include "support/session.h"

namespace tarvex::testing {

inline int FixtureMonth(int period) { return (period - 1) / 5 + 1; }
inline int FixtureDay(int period) { return (period - 1) % 5 * 5 + 1; }

// Date number and typed text of a period of the fixture.
inline float FixtureDate(int period) {
  return static_cast<float>(870000 + FixtureMonth(period) * 100 + FixtureDay(period));
}
inline std::string FixtureDateText(int period) {
  return std::to_string(FixtureMonth(period)) + "/" + std::to_string(FixtureDay(period)) + "/87";
}

// A different price for every stock and period, in halves (821.00 at most).
inline float FixturePrice(int stock, int period) {
  return static_cast<float>(stock * 53 + period) * 0.5f;
}

inline std::string FixtureName(int stock) {
  static const char* const names[] = {"",          "ALPHA-ABC", "BRAVO INC-BCD", "CHARLIE(N)",
                                      "DELTA-DEF", "ECHO-EFG",  "FOXTROT-FGH"};
  if (stock <= 6) return names[stock];
  return "STOCK " + std::to_string(stock) + "-XYZ";
}

// The list in a store: `stocks` stocks, `periods` periods.
inline void FillFixture(StockList& sl, int stocks, int periods) {
  sl.StockCount = static_cast<float>(stocks);
  sl.PeriodCount = static_cast<float>(periods);
  for (int s = 1; s <= stocks; ++s) {
    sl.StockNames[s] = FixtureName(s);
    for (int p = 1; p <= periods; ++p) sl.PriceTable[s][p] = FixturePrice(s, p);
  }
  for (int p = 1; p <= periods; ++p) sl.PeriodDates[p] = FixtureDate(p);
}

// The bytes of a store saved as list 1.
inline std::string SavedBytes(const StockList& list) {
  Session maker;
  maker.rs->list = list;
  maker.rs->list.CurrentList = 1;
  try {
    WriteList(*maker.rs);
  } catch (const ToMainMenu&) {
  }
  return maker.ReadFile("DATA1.LIS");
}

inline std::string FixtureFile(int stocks, int periods) {
  StockList sl;
  FillFixture(sl, stocks, periods);
  return SavedBytes(sl);
}

// Saves the session's store the way the indicator update does after a
// price entry, for tests that must hold whether or not it has saved.
inline std::string SaveNow(Session& s) {
  try {
    WriteList(*s.rs);
  } catch (const ToMainMenu&) {
  }
  return s.ReadFile(ListFileName(s.rs->list.CurrentList));
}

}  // namespace tarvex::testing
