// Any bytes as a list file, loaded as list 1 or as list 2, in a plain run
// or in a multi-list run, at one of the slot offsets, into a store that
// already holds three other lists side by side. The input's length picks
// one of the twelve ways: the reading is the same in all of them (only
// where the items go differs), so loading every input twelve times would
// spend most of the run reading the same bytes again.
//
// The load ends in the main menu (or, in a multi-list run, returns unless
// it failed), shows "NO STOCKS IN LIST" exactly when it fails, leaves the
// slots of the other lists alone and leaves counts the tables can hold.
// Whatever the store then holds saves into a file that loads back without
// a failure and gives back what was written, as the same list and, for
// list 1, as a list that reads past the indicator values.
#include <cmath>
#include <fstream>

#include "base/failure.h"
#include "fuzz_support.h"
#include "session/control_transfers.h"
#include "session/list_load_save.h"
#include "store/list_file.h"
#include "support/sample_list.h"

namespace {

using namespace tarvex;
using namespace tarvex::fuzzing;

constexpr int kOffsets[] = {0, 30, 60};

void WriteBytes(const std::string& name, std::string_view bytes) {
  std::ofstream out(WorkDir() / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  FUZZ_CHECK(out.good());
}

// Three full lists in slots 1..90, every table in use. A few periods
// only: a file that fails before its header leaves the store's period
// count, and the round trips then write and read that many periods.
const StockList& OtherLists() {
  static const StockList lists = [] {
    StockList sl;
    sl.FillConstantTables();
    tarvex::testing::FillRichList(sl, 30, 6, 100, 0);
    tarvex::testing::FillRichList(sl, 30, 6, 200, 30);
    tarvex::testing::FillRichList(sl, 30, 6, 300, 60);
    return sl;
  }();
  return lists;
}

bool Whole(float x, int lo, int hi) {
  return x == std::floor(x) && x >= static_cast<float>(lo) && x <= static_cast<float>(hi);
}

bool SameSlot(const StockList& a, const StockList& b, int slot) {
  return a.StockNames[slot] == b.StockNames[slot] && a.PriceTable[slot] == b.PriceTable[slot] &&
         a.EpsRank[slot] == b.EpsRank[slot] && a.Timeliness[slot] == b.Timeliness[slot];
}

template <typename Table>
bool AllFinite(const Table& values) {
  for (float v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

struct Outcome {
  bool toMainMenu = false;  // the load ended by showing the main menu
  bool noticed = false;     // "NO STOCKS IN LIST" was shown
};

Outcome Load(FreshRun& run, int list, int mode, int offset) {
  StockList& sl = run.rs.list;
  sl.CurrentList = static_cast<float>(list);
  sl.AllListsMode = static_cast<float>(mode);
  sl.SlotOffset = static_cast<float>(offset);
  Outcome outcome;
  try {
    LoadList(run.rs);
  } catch (const ToMainMenu&) {
    outcome.toMainMenu = true;
  }
  outcome.noticed = run.backend.bells > 0;
  if (outcome.noticed) {
    FUZZ_CHECK(run.backend.bells == 1);
    FUZZ_CHECK(!run.backend.pauses.empty() && run.backend.pauses.back() == 1500);
  }
  return outcome;
}

// Numbers are written with seven significant digits, prices to the cent;
// each is read back as the nearest binary32.
bool NearNumber(float read, float written) {
  const double w = written;
  return std::fabs(read - w) <= (5e-7 + 0x1p-24) * std::fabs(w) + 0x1p-150;
}

bool NearPrice(float read, float written) {
  const double w = written;
  return std::fabs(read - w) <= 0.005 + 0x1p-23 * std::fabs(w);
}

// Saves `store` as `list` at `offset` in a multi-list run and loads the
// file back into the same store: the load succeeds and gives back every
// name as it was, and every number as it was written.
void CheckRoundTrip(const StockList& store, int list, int offset) {
  FreshRun saved;
  saved.rs.list = store;
  saved.rs.list.CurrentList = static_cast<float>(list);
  saved.rs.list.AllListsMode = 1;
  saved.rs.list.SlotOffset = static_cast<float>(offset);
  WriteList(saved.rs);
  const StockList& written = saved.rs.list;  // unused slots marked, periods raised to 1

  FreshRun loaded;
  loaded.rs.list = store;
  const Outcome outcome = Load(loaded, list, 1, offset);
  FUZZ_CHECK(!outcome.noticed && !outcome.toMainMenu);
  const StockList& read = loaded.rs.list;

  FUZZ_CHECK(read.StockCount == written.StockCount);
  FUZZ_CHECK(read.PeriodCount == written.PeriodCount);
  const int periods = static_cast<int>(written.PeriodCount);
  for (int p = 1; p <= periods; ++p) FUZZ_CHECK(NearNumber(read.PeriodDates[p], written.PeriodDates[p]));
  for (int slot = offset + 1; slot <= offset + kMaxStocks; ++slot) {
    FUZZ_CHECK(read.StockNames[slot] == written.StockNames[slot]);
    FUZZ_CHECK(NearNumber(read.EpsRank[slot], written.EpsRank[slot]));
    FUZZ_CHECK(NearNumber(read.Timeliness[slot], written.Timeliness[slot]));
    for (int p = 1; p <= periods; ++p) {
      FUZZ_CHECK(NearPrice(read.PriceTable[slot][p], written.PriceTable[slot][p]));
    }
  }
  if (list == 1) {
    for (int k = 1; k <= periods; ++k) {
      FUZZ_CHECK(NearNumber(read.IndicatorHistory[k], written.IndicatorHistory[k]));
    }
    for (int i = 0; i < 4; ++i) FUZZ_CHECK(NearNumber(read.IndicatorState[i], written.IndicatorState[i]));
    FUZZ_CHECK(read.IndicatorState[4] == written.IndicatorState[4]);
  } else {
    FUZZ_CHECK(read.IndicatorHistory == store.IndicatorHistory);
    FUZZ_CHECK(read.IndicatorState == store.IndicatorState);
  }
}

void CheckLoad(std::string_view bytes, int list, int mode, int offset) {
  WriteBytes(ListFileName(static_cast<float>(list)), bytes);
  FreshRun run;
  run.rs.list = OtherLists();
  const StockList& before = OtherLists();
  const Outcome outcome = Load(run, list, mode, offset);
  const StockList& sl = run.rs.list;

  FUZZ_CHECK(outcome.toMainMenu == (mode == 0 || outcome.noticed));
  FUZZ_CHECK(sl.CurrentList == static_cast<float>(list));
  FUZZ_CHECK(sl.AllListsMode == static_cast<float>(mode));
  FUZZ_CHECK(sl.SlotOffset == static_cast<float>(offset));
  FUZZ_CHECK(Whole(sl.StockCount, 0, kMaxStocks));
  FUZZ_CHECK(Whole(sl.PeriodCount, 0, kMaxPeriods));

  // Only the slots of the list being loaded change; a plain run also
  // empties slots 1..30 above the stock count.
  for (int slot = 0; slot < kSlots; ++slot) {
    if (slot > offset && slot <= offset + kMaxStocks) continue;
    if (mode == 0 && slot >= 1 && slot <= kMaxStocks) continue;
    FUZZ_CHECK(SameSlot(sl, before, slot));
  }
  for (const auto& row : sl.PriceTable) FUZZ_CHECK(AllFinite(row));
  FUZZ_CHECK(AllFinite(sl.PeriodDates) && AllFinite(sl.EpsRank) && AllFinite(sl.Timeliness));
  FUZZ_CHECK(AllFinite(sl.IndicatorHistory) && AllFinite(sl.IndicatorState));
  if (list == 1) {
    FUZZ_CHECK(Whole(sl.IndicatorState[4], 0, 40));
  } else {
    FUZZ_CHECK(sl.IndicatorHistory == before.IndicatorHistory);
    FUZZ_CHECK(sl.IndicatorState == before.IndicatorState);
  }

  CheckRoundTrip(sl, list, offset);
  if (list == 1) CheckRoundTrip(sl, 3, offset);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  UnsyncedFileOps ops;
  ScopedFileOps scoped(ops);
  const std::string_view bytes = AsText(data, size);
  // Inserting or erasing a byte moves to another way: a mutation keeps its
  // content and tries it elsewhere, one that changes bytes keeps the way.
  const std::size_t way = size % 12;
  const int list = way < 6 ? 1 : 2;
  const int mode = way % 6 < 3 ? 0 : 1;
  CheckLoad(bytes, list, mode, kOffsets[way % 3]);
  return 0;
}
