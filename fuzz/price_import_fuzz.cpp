// Any bytes as a downloaded price file, read by the import into a small
// list: a fresh list (its last period undated) or a dated one, so that the
// file's dates start before, within or after the list's periods. The first
// byte chooses the list and the answers given to the non-matching-date
// question; the rest is the file.
//
// The import ends in the main menu or at the end of its keys, never leaves
// a failure unhandled, keeps the counts within the tables and stores only
// finite prices; whatever it saved loads back.
#include <cmath>
#include <fstream>
#include <vector>

#include "base/failure.h"
#include "fuzz_run.h"
#include "prices/price_import.h"
#include "run/control_transfers.h"
#include "screens/notices.h"
#include "session/list_load_save.h"

namespace {

using namespace tarvex;
using namespace tarvex::fuzzing;

const char* const kNames[] = {"", "ChipsTec-CHPS(O)", "IBM(N)", "Acme Mills Corp-ACME(N)"};

void FillList(StockList& sl, bool fresh) {
  const std::vector<float> dated = {860103, 860110, 860117, 860124, 860131, 860207};
  const std::vector<float> undated = {860103, 0};
  const std::vector<float>& dates = fresh ? undated : dated;
  sl.StockCount = 3;
  sl.PeriodCount = static_cast<float>(dates.size());
  sl.CurrentList = 1;
  for (int s = 1; s <= 3; ++s) {
    sl.StockNames[s] = kNames[s];
    for (std::size_t p = 1; p <= dates.size(); ++p) {
      sl.PriceTable[s][p] = static_cast<float>(100 * s + p);
    }
  }
  for (std::size_t p = 1; p <= dates.size(); ++p) sl.PeriodDates[p] = dates[p - 1];
}

void WriteBytes(const std::string& name, std::string_view bytes) {
  std::ofstream out(WorkDir() / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  FUZZ_CHECK(out.good());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static UnsyncedFileOps unsynced;
  ScopedFileOps ops(unsynced);
  const std::uint8_t choice = data[0];
  WriteBytes("CHPS.DAT", AsText(data + 1, size - 1));
  std::filesystem::remove(WorkDir() / "DATA1.LIS");

  FreshRun run;
  FillList(run.rs.list, (choice & 1) != 0);
  // Drive C, stock 1; then answers to the date question (Y, N or ENTER,
  // two bits each), and ENTER at the selection, which saves.
  run.backend.Push(kKeyEnter);
  run.backend.Push("1");
  run.backend.Push(kKeyEnter);
  for (int i = 1; i <= 3; ++i) {
    const int answer = (choice >> (2 * i - 1)) & 3;
    if (answer == 1) run.backend.Push("Y");
    if (answer == 2) run.backend.Push("N");
    run.backend.Push(kKeyEnter);
  }
  run.backend.Push(kKeyEnter);

  // The price update's failure handling around the import: a failure that
  // reached it would show the data-error notice and close the file.
  int reachedCaller = 0;
  ImportScreenState import;
  void (*step)(RunState&, ImportScreenState&) = ImportDownloadedPrices;
  try {
    for (;;) {
      try {
        step(run.rs, import);
        break;
      } catch (const RunFailure&) {
        ++reachedCaller;
        FUZZ_CHECK(reachedCaller < 100);
        DataErrorNotice(run.rs);
        step = FinishImport;
      }
    }
  } catch (const ToMainMenu&) {
  } catch (const testing::ScriptEnded&) {
  }
  FUZZ_CHECK(reachedCaller == 0);

  const StockList& sl = run.rs.list;
  FUZZ_CHECK(sl.PeriodCount >= 0 && sl.PeriodCount <= 52 &&
             sl.PeriodCount == std::floor(sl.PeriodCount));
  FUZZ_CHECK(sl.StockCount == 3 || sl.StockCount == 0);
  for (int s = 1; s <= 3; ++s) {
    for (int p = 0; p < kPeriods; ++p) FUZZ_CHECK(std::isfinite(sl.PriceTable[s][p]));
  }
  for (int p = 0; p < kPeriods; ++p) FUZZ_CHECK(std::isfinite(sl.PeriodDates[p]));

  // A save made by the import reads back.
  if (std::filesystem::exists(WorkDir() / "DATA1.LIS")) {
    FreshRun reader;
    reader.rs.list.CurrentList = 1;
    reader.rs.list.AllListsMode = true;
    bool noticed = false;
    try {
      LoadList(reader.rs);
    } catch (const ToMainMenu&) {
      noticed = true;
    }
    FUZZ_CHECK(!noticed);
  }
  return 0;
}
