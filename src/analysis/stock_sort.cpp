#include "analysis/stock_sort.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "analysis/sort_passes.h"
#include "base/conversions.h"
#include "base/failure.h"
#include "run/control_transfers.h"
#include "screens/menu_screen.h"
#include "screens/notices.h"
#include "session/list_load_save.h"
#include "store/date_window.h"
#include "store/list_file.h"

namespace tarvex {

namespace {

constexpr int kNoticePause = 1500;
constexpr int kListCount = 3;
constexpr const char* kSortingText = "       SORTING         ";
constexpr const char* kSortCompleteText = "SORT COMPLETE";
constexpr const char* kPeriodsDifferText = "LISTS HAVE DIFFERENT DATES - NOT SORTED";

enum class SortChoice { None, CurrentList, AllLists };

const MenuScreen kSortMenu{
    {{12, 28, "1) SORT PRESENT DATA LIST"}, {13, 28, "2) SORT ALL DATA LISTS"}},
    {16, 30, "ENTER DESIRED NUMBER: "}};

SortChoice AskSortChoice(RunState& rs) {
  rs.con.ClearScreen();
  // Compared as text: " 1" or "1.0" is no choice.
  const std::string answer = AskMenuScreen(rs, kSortMenu);
  if (answer == "1") return SortChoice::CurrentList;
  if (answer == "2") return SortChoice::AllLists;
  return SortChoice::None;
}

// Puts slots 1..m in the order of the sort. Names, EPS ranks and
// timeliness move with their stocks, and so do the prices of periods
// 1..PeriodCount; the analysis results stay where they are.
void SortSlots(StockList& sl, int m) {
  const std::vector<std::string> names(sl.StockNames.begin() + 1, sl.StockNames.begin() + 1 + m);
  const std::vector<int> order = SortPasses(names);
  const auto eps = sl.EpsRank;
  const auto timeliness = sl.Timeliness;
  const auto prices = sl.PriceTable;
  const int periods = std::clamp(RoundToWhole(sl.PeriodCount), 0, kMaxPeriods);
  for (int slot = 1; slot <= m; ++slot) {
    const int from = order[slot - 1] + 1;
    sl.StockNames[slot] = names[from - 1];
    sl.EpsRank[slot] = eps[from];
    sl.Timeliness[slot] = timeliness[from];
    for (int p = 1; p <= periods; ++p) sl.PriceTable[slot][p] = prices[from][p];
  }
}

// The named stocks at the front of slots offset+1..offset+30.
int NamedAtFront(const StockList& sl, int offset) {
  int n = 0;
  while (n < kMaxStocks && !IsEmptySlot(sl.StockNames[offset + n + 1])) ++n;
  return n;
}

void SortWithStatus(RunState& rs, int m) {
  Console& con = rs.con;
  con.MoveCursor(24, 30);
  con.SetColour(30, 0);
  con.PrintText(kSortingText);
  SortSlots(rs.list, m);
  con.MoveCursor(23, 32);
  con.SetColour(14, 0);
  con.PrintText(kSortCompleteText);
  con.Pause(kNoticePause);
}

void SortCurrentList(RunState& rs) {
  StockList& sl = rs.list;
  rs.con.MoveCursor(24, 30);
  if (sl.StockCount == 0) NoStocksNotice(rs);
  SortWithStatus(rs, kMaxStocks);
  sl.StockCount = static_cast<float>(NamedAtFront(sl, 0));
  WriteList(rs);
}

// ---- all lists ----------------------------------------------------------

// What the sort of all lists needs to know of a list as it was loaded.
struct LoadedList {
  bool stocks = false;  // a stock count, or a named slot
  int count = 0;        // its periods and their dates
  std::array<float, kPeriods> dates{};
};

LoadedList LoadedAt(const StockList& sl, int offset) {
  LoadedList l;
  l.stocks = sl.StockCount > 0;
  for (int s = offset + 1; s <= offset + kMaxStocks; ++s) {
    if (!IsEmptySlot(sl.StockNames[s])) l.stocks = true;
  }
  l.count = RoundToWhole(sl.PeriodCount);
  for (int p = 1; p <= std::clamp(l.count, 0, kMaxPeriods); ++p) l.dates[p] = sl.PeriodDates[p];
  return l;
}

// The store holds one period count and one set of dates for the three
// lists side by side, so the lists with stocks can be sorted together only
// when they have the same periods; a list without stocks has no prices to
// keep and shares the periods of any list. No value when two lists with
// stocks differ, or when one has no period (its names were left unread).
std::optional<LoadedList> SharedPeriods(const std::array<LoadedList, kListCount>& lists) {
  const LoadedList* first = nullptr;
  for (const LoadedList& l : lists) {
    if (!l.stocks) continue;
    if (first == nullptr) {
      if (l.count < 1 || l.count > kMaxPeriods) return std::nullopt;
      first = &l;
      continue;
    }
    if (l.count != first->count) return std::nullopt;
    for (int p = 1; p <= first->count; ++p) {
      if (!SameDate(l.dates[p], first->dates[p])) return std::nullopt;
    }
  }
  if (first == nullptr) return std::nullopt;
  return *first;
}

// Whether slots 1..90 hold a stock to sort.
bool AnyStockNamed(const StockList& sl) {
  for (int s = 1; s <= kListCount * kMaxStocks; ++s) {
    if (!IsEmptySlot(sl.StockNames[s])) return true;
  }
  return false;
}

// Ends an all-lists sort before anything is saved: list 1 is loaded again
// on its own, so that it is current with its own counts and dates (an empty
// list when it has no file); the main menu follows. Event keys wait until
// the menu, so that the run is wound up whole even when one of them fails
// (F1 with a printer that cannot be written).
[[noreturn]] void ReloadFirstList(RunState& rs) {
  EventHold hold(rs.con);
  StockList& sl = rs.list;
  sl.AllListsMode = false;
  sl.SlotOffset = 0;
  sl.CurrentList = 1;
  LoadListInRun(rs);
  EmptySlotsAbove(sl);
  throw ToMainMenu{};
}

// Ends an all-lists sort whose load of list 1 failed: the store holds list 1
// as an empty list, and loading it again would only repeat the notice.
[[noreturn]] void EndRun(RunState& rs) {
  rs.list.AllListsMode = false;
  rs.list.SlotOffset = 0;
  throw ToMainMenu{};
}

// Runs `step`, which may end in the main menu through a notice (a failed
// load, the no-stocks notice). The run is then wound up by `windUp`, unless
// F2 acted meanwhile: its printout has loaded the lists its own way and
// ended the run itself.
template <typename Step, typename WindUp>
void WindUpIfEnded(RunState& rs, Step step, WindUp windUp) {
  const bool f2Live = rs.con.F2Enabled();
  bool ended = false;
  try {
    step();
  } catch (const ToMainMenu&) {
    if (f2Live && !rs.con.F2Enabled()) throw;
    ended = true;
  }
  if (ended) windUp();
}

void PeriodsDifferNotice(RunState& rs) {
  Console& con = rs.con;
  con.Beep();
  con.MoveCursor(24, 21, false);
  con.SetColour(14, 0);
  con.PrintText(kPeriodsDifferText);
  con.Pause(kNoticePause);
}

// Writes lists 1, 2 and 3 back from slots 1..30, 31..60 and 61..90, each
// with the stocks at the front of its slots, and puts the files in place
// together. A list that held no stocks and receives none keeps its file as
// it was (or stays without one), with its own periods. Event keys wait
// until all files are in place, so an F2 load never sees some lists sorted
// and others not. A failure leaves every file as it was; the store then
// takes list 1 from its file again, so that nothing unsaved of the sort
// stays current.
void SaveAllLists(RunState& rs, const std::array<bool, kListCount>& heldStocks) {
  StockList& sl = rs.list;
  std::array<int, kListCount> counts{};
  EventHold hold(rs.con);
  bool failed = false;
  try {
    ListGroupSave files(rs);
    for (int n = 1; n <= kListCount; ++n) {
      const int offset = kMaxStocks * (n - 1);
      counts[n - 1] = NamedAtFront(sl, offset);
      if (!heldStocks[n - 1] && counts[n - 1] == 0) continue;
      sl.SlotOffset = offset;
      sl.StockCount = static_cast<float>(counts[n - 1]);
      sl.CurrentList = n;
      WriteListTo(rs, files.Add(sl.CurrentList));
    }
    files.Commit();
  } catch (const RunFailure& failure) {
    SaveFailedNotice(rs, failure);
    failed = true;
  }
  // Held event keys act only once list 1 is current again.
  if (failed) ReloadFirstList(rs);
  // Slots 31..90 keep lists 2 and 3 until the next load.
  sl.CurrentList = 1;
  sl.StockCount = static_cast<float>(counts[0]);
  sl.AllListsMode = false;
  sl.SlotOffset = 0;
  hold.Release();
}

// Loads the three lists side by side and sorts slots 1..90; every early end
// of the run leaves through the main menu. Returns which lists held stocks.
std::array<bool, kListCount> LoadAndSortAllLists(RunState& rs) {
  StockList& sl = rs.list;
  std::array<LoadedList, kListCount> lists{};

  // Lists 1, 2 and 3 side by side in slots 1..30, 31..60 and 61..90; a list
  // without a file is an empty list.
  sl.AllListsMode = true;
  sl.CurrentList = 0;
  for (;;) {
    sl.CurrentList = sl.CurrentList + 1;
    sl.SlotOffset = 30 * sl.CurrentList - 30;
    if (sl.CurrentList > kListCount) {
      sl.SlotOffset = 60;
      sl.CurrentList = 1;
      break;
    }
    const int n = sl.CurrentList;
    WindUpIfEnded(
        rs, [&] { LoadListInRun(rs); },
        [&] {
          if (n == 1) EndRun(rs);
          ReloadFirstList(rs);
        });
    lists[n - 1] = LoadedAt(sl, sl.SlotOffset);
  }

  rs.con.MoveCursor(24, 30);
  if (!AnyStockNamed(sl)) {
    WindUpIfEnded(
        rs, [&] { NoStocksNotice(rs); }, [&] { ReloadFirstList(rs); });
  }
  const std::optional<LoadedList> shared = SharedPeriods(lists);
  if (!shared) {
    PeriodsDifferNotice(rs);
    ReloadFirstList(rs);
  }
  // The period count and dates in the store are the shared ones, not those
  // of the list loaded last.
  sl.PeriodCount = static_cast<float>(shared->count);
  sl.PeriodDates = shared->dates;

  SortWithStatus(rs, sl.SlotOffset + kMaxStocks);
  std::array<bool, kListCount> held{};
  for (int n = 0; n < kListCount; ++n) held[n] = lists[n].stocks;
  return held;
}

void SortAllLists(RunState& rs) {
  bool failed = false;
  std::array<bool, kListCount> heldStocks{};
  try {
    heldStocks = LoadAndSortAllLists(rs);
  } catch (const RunFailure&) {
    // The loads handle their own failures; what fails here is an event key
    // acting between two steps (F1 with a printer that cannot be written).
    // The store then holds the lists side by side, some of them sorted, with
    // list 3's counts: none of that may stay current.
    failed = true;
  }
  if (failed) ReloadFirstList(rs);
  SaveAllLists(rs, heldStocks);
  MainMenu(rs);
}

}  // namespace

void SortStocks(RunState& rs) {
  switch (AskSortChoice(rs)) {
    case SortChoice::CurrentList: SortCurrentList(rs); break;
    case SortChoice::AllLists: SortAllLists(rs); break;
    case SortChoice::None: break;
  }
}

}  // namespace tarvex
