// Any bytes as a list file, loaded as list 1 or as list 2, in a plain run
// or in a multi-list run, at one of the slot offsets, into a store that
// already holds three other lists side by side. The input's length picks
// one of the twelve ways: the reading is the same in all of them (only
// where the items go differs), so loading every input twelve times would
// spend most of the run reading the same bytes again.
//
// The list-file format alone, as the load and the save use it: the read
// either fails or not, leaves the slots of the other lists alone and
// leaves counts the tables can hold. Whatever the store then holds saves
// into a file that reads back without a failure and gives back what was
// written, as the same list and, for list 1, as a list that reads past the
// indicator values.
#include <cmath>
#include <fstream>

#include "base/failure.h"
#include "devices/text_file.h"
#include "fuzz_support.h"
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

// Reads the file of `list` into `sl` as a load does: a read that fails
// stops there (the load then tells it); one that does not empties, in a
// plain run, the slots above the stock count. True when it failed.
bool Load(StockList& sl, int list, bool allLists, int offset) {
  sl.CurrentList = list;
  sl.AllListsMode = allLists;
  sl.SlotOffset = offset;
  try {
    ReadListFile(sl, WorkDir() / ListFileName(sl.CurrentList));
    EmptySlotsAbove(sl);
  } catch (const RunFailure&) {
    return true;
  }
  return false;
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
  StockList written = store;  // unused slots marked, periods raised to 1
  written.CurrentList = list;
  {
    TextFileWriter out(WorkDir() / ListFileName(written.CurrentList));
    WriteListFile(written, offset, out);
    out.Commit();
  }

  StockList read = store;
  FUZZ_CHECK(!Load(read, list, true, offset));

  FUZZ_CHECK(read.StockCount == written.StockCount);
  FUZZ_CHECK(read.PeriodCount == written.PeriodCount);
  const int periods = static_cast<int>(written.PeriodCount);
  for (int p = 1; p <= periods; ++p)
    FUZZ_CHECK(NearNumber(read.PeriodDates[p], written.PeriodDates[p]));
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
    for (int i = 0; i < 4; ++i)
      FUZZ_CHECK(NearNumber(read.IndicatorState[i], written.IndicatorState[i]));
    FUZZ_CHECK(read.IndicatorState[4] == written.IndicatorState[4]);
  } else {
    FUZZ_CHECK(read.IndicatorHistory == store.IndicatorHistory);
    FUZZ_CHECK(read.IndicatorState == store.IndicatorState);
  }
}

void CheckLoad(std::string_view bytes, int list, int mode, int offset) {
  WriteBytes(ListFileName(list), bytes);
  StockList sl = OtherLists();
  const StockList& before = OtherLists();
  const bool failed = Load(sl, list, mode != 0, offset);

  FUZZ_CHECK(sl.CurrentList == list);
  FUZZ_CHECK(sl.AllListsMode == (mode != 0));
  FUZZ_CHECK(sl.SlotOffset == offset);
  FUZZ_CHECK(Whole(sl.StockCount, 0, kMaxStocks));
  FUZZ_CHECK(Whole(sl.PeriodCount, 0, kMaxPeriods));

  // Only the slots of the list being read change; a plain run that read
  // the file also empties slots 1..30 above the stock count.
  for (int slot = 0; slot < kSlots; ++slot) {
    if (slot > offset && slot <= offset + kMaxStocks) continue;
    if (mode == 0 && !failed && slot >= 1 && slot <= kMaxStocks) continue;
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
