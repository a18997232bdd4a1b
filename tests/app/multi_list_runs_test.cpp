// The runs over all three lists (the buy/sell printout of all lists, the sort
// of all lists, the F2 form) with every combination of list files present and
// missing: a missing file is an empty list for the run, which goes on without
// a notice; the run ends with the list it ends on holding its own file or an
// empty list, and a save that follows writes no list's names into another
// list's file. A file that is there but does not load ends the run with the
// notice and no names under that list's number.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "analysis/sort_passes.h"
#include "run/control_transfers.h"
#include "session/list_load_save.h"
#include "store/list_file.h"
#include "support/load_back.h"
#include "support/sample_list.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;

using Names = std::vector<std::string>;

const Names kNames[3] = {{"DELTA-DLT(N)", "BRAVO-BRV(O)", "CASH FUND", "ALPHA-ALP(N)"},
                         {"ECHO-ECH(O)", "FOXTROT-FXT(A)", "GOLF-GLF(N)"},
                         {"CHARLIE-CHR(N)", "HOTEL-HTL(A)"}};
const std::vector<float> kDates = {880606, 880613, 880620};

// The file the program writes for list `list` holding `names` (with prices,
// ranks and timeliness of their own) over `dates`.
std::string ListFile(int list, const Names& names, const std::vector<float>& dates = kDates) {
  Session maker;
  StockList& sl = maker.rs->list;
  sl.StockCount = static_cast<float>(names.size());
  sl.PeriodCount = static_cast<float>(dates.size());
  for (std::size_t p = 0; p < dates.size(); ++p) {
    sl.PeriodDates[p + 1] = dates[p];
    sl.IndicatorHistory[p + 1] = static_cast<float>(p) - 1;
  }
  sl.IndicatorState = {1500.5f, 2, 1, 0.5f, static_cast<float>(dates.size())};
  for (std::size_t i = 0; i < names.size(); ++i) {
    const int slot = static_cast<int>(i) + 1;
    sl.StockNames[slot] = names[i];
    sl.EpsRank[slot] = static_cast<float>(40 + 10 * list + slot);
    sl.Timeliness[slot] = static_cast<float>(slot % 5 + 1);
    for (std::size_t p = 1; p <= dates.size(); ++p)
      sl.PriceTable[slot][p] = static_cast<float>(10 * list + slot) + 0.5f * static_cast<float>(p);
  }
  sl.CurrentList = list;
  EXPECT_THROW(WriteList(*maker.rs), ToMainMenu);
  return maker.ReadFile(ListFileName(list));
}

std::string FileName(int list) { return ListFileName(list); }

// Bit n-1 of `present` set: DATAn.LIS is there.
bool Present(int present, int list) { return (present >> (list - 1) & 1) != 0; }

std::string Describe(int present) {
  std::string out;
  for (int n = 1; n <= 3; ++n)
    out += Present(present, n) ? FileName(n) + " " : "(" + FileName(n) + ") ";
  return out;
}

// The present list files; with `emptyForMissing` the file of an empty list
// stands in place of each missing one.
void WriteLists(Session& s, int present, bool emptyForMissing = false) {
  for (int n = 1; n <= 3; ++n) {
    if (Present(present, n)) {
      s.WriteFile(FileName(n), ListFile(n, kNames[n - 1]));
    } else if (emptyForMissing) {
      s.WriteFile(FileName(n), FreshListFile());
    }
  }
}

// The user first chooses the first list that has a file (ENTER when none
// has), so that the store holds names before the run.
std::string FirstChoice(int present) {
  for (int n = 1; n <= 3; ++n) {
    if (Present(present, n)) return std::to_string(n);
  }
  return ENTER;
}

// A reading of the market indicators (menu 0), which saves the current list.
const std::vector<std::string> kReading = {"0",   "1000", ENTER, "1", ENTER, "18", ENTER, "8",
                                           ENTER, "5.85", ENTER, "6", ENTER, "8",  ENTER, ENTER};

// The named slots 1..30 of the store, whatever its stock count says.
Names StoreNames(const Session& s) {
  Names out;
  for (int slot = 1; slot <= 30; ++slot) {
    if (!IsEmptySlot(s.rs->list.StockNames[slot])) out.push_back(s.rs->list.StockNames[slot]);
  }
  return out;
}

// The names in list file `list` as the program loads it; none without a file.
Names FileNames(const Session& s, int list) {
  if (!s.FileExists(FileName(list))) return {};
  const StockList sl = LoadedList(s.ReadFile(FileName(list)), list);
  Names out;
  for (int slot = 1; slot <= static_cast<int>(sl.StockCount); ++slot)
    out.push_back(sl.StockNames[slot]);
  return out;
}

std::map<std::string, std::string> Files(const Session& s) {
  std::map<std::string, std::string> out;
  for (int n = 1; n <= 3; ++n) {
    if (s.FileExists(FileName(n))) out[FileName(n)] = s.ReadFile(FileName(n));
  }
  return out;
}

// Row 17 of the list selection (menu 8): the list in the store.
std::string ListShown(int list) {
  return std::string(20, ' ') + "YOU ARE PRESENTLY IN STOCK LIST #  " + std::to_string(list);
}

// The store holds list `list` as its file holds it, or an empty list when it
// has none; the list selection (menu 8) names it.
void ExpectListHeld(const Session& s, int list, int present) {
  const StockList& sl = s.rs->list;
  EXPECT_EQ(sl.CurrentList, list);
  EXPECT_FALSE(sl.AllListsMode);
  EXPECT_EQ(sl.SlotOffset, 0);
  const Names own = Present(present, list) ? kNames[list - 1] : Names{};
  EXPECT_EQ(StoreNames(s), own);
  EXPECT_EQ(sl.StockCount, static_cast<float>(own.size()));
  EXPECT_EQ(s.Row(17), ListShown(list)) << s.Dump();
}

// After a run that does not change the lists and a save of list `saved`
// that follows (0: no save): every other file is as it was (or still
// missing), and the saved one holds that list's own names or none.
void ExpectOnlyOwnListSaved(const Session& s, int present, int saved) {
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(FileName(n));
    if (n == saved) {
      ASSERT_TRUE(s.FileExists(FileName(n)));
      EXPECT_EQ(FileNames(s, n), Present(present, n) ? kNames[n - 1] : Names{});
    } else if (Present(present, n)) {
      EXPECT_EQ(s.ReadFile(FileName(n)), ListFile(n, kNames[n - 1]));
    } else {
      EXPECT_FALSE(s.FileExists(FileName(n)));
    }
  }
}

std::vector<std::string> Keys(std::vector<std::string> first,
                              const std::vector<std::string>& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

// Whether a pause showed `text` anywhere on the screen.
bool PauseShowed(const Session& s, const std::string& text) {
  for (const ScreenModel& screen : s.backend.pauseScreens) {
    for (int r = 1; r <= 25; ++r) {
      if (screen.RowText(r).find(text) != std::string::npos) return true;
    }
  }
  return false;
}

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// ---- the buy/sell printout of all lists (menu 5, then 2) and F2 ---------------

struct OneAfterTheOther {
  const char* what;
  std::vector<std::string> run;  // after the first choice of a list
  int pages;                     // form feeds of a whole printout
};

const OneAfterTheOther kOneAfterTheOther[] = {
    {"buy/sell printout of all lists", {"5", "2", ENTER}, 3},
    {"F2 form", {F2}, 2},
};

TEST(MultiListRuns, OneAfterTheOtherTakeAMissingFileAsAnEmptyList) {
  for (const OneAfterTheOther& r : kOneAfterTheOther) {
    for (int present = 0; present < 8; ++present) {
      SCOPED_TRACE(std::string(r.what) + ": " + Describe(present));
      const std::vector<std::string> run = Keys({FirstChoice(present)}, r.run);

      // What the run prints with the file of an empty list for each missing one.
      Session withEmpty;
      WriteLists(withEmpty, present, true);
      withEmpty.Keys(run);
      withEmpty.Run();

      Session s;
      WriteLists(s, present);
      s.Keys(run);
      s.Keys({"8"});
      EXPECT_FALSE(s.Run());
      EXPECT_EQ(s.Printer(), withEmpty.Printer());
      EXPECT_EQ(Count(s.Printer(), "\f"), r.pages);
      EXPECT_EQ(s.backend.bells, 0) << "no notice";
      ExpectListHeld(s, 3, present);
      ExpectOnlyOwnListSaved(s, present, 0);  // nothing written by the run

      // A save that follows (a market reading) writes list 3's own file.
      Session then;
      WriteLists(then, present);
      then.Keys(run);
      then.Keys(kReading);
      EXPECT_FALSE(then.Run());
      EXPECT_EQ(then.rs->list.CurrentList, 3);
      ExpectOnlyOwnListSaved(then, present, 3);
    }
  }
}

// A missing list prints as an empty list does: the analysis heading and no
// rows, then the high-low-last heading and fifteen empty rows.
TEST(MultiListRuns, BuySellPrintoutOfAMissingListIsAnEmptyPage) {
  Session s;
  WriteLists(s, 0b101);
  s.Run({"1", "5", "2", ENTER});
  const std::string page2 =
      "STOCK NAME           ACTION     TIME    PROJ     MEAN    LAST PRICE     BETA\r\n"
      "----------           ------     ----   -------   ----    ----------    -----\r\n"
      "\r\n\r\n\r\n"
      "STOCK          HI      LOW      LAST   |STOCK          HI      LOW      LAST\r\n" +
      Times(15, "\r\n") + "\f\r\n";
  const std::string printed = s.Printer();
  const std::size_t first = printed.find("\f\r\n");
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(printed.substr(first + 3, page2.size()), page2);
  EXPECT_NE(printed.find("CHARLIE-CHR(N)", first + 3 + page2.size()), std::string::npos);
}

// ---- the sort of all lists (menu 6, then 2) -----------------------------------

TEST(MultiListRuns, SortOfAllListsTakesAMissingFileAsAnEmptyList) {
  for (int present = 0; present < 8; ++present) {
    SCOPED_TRACE(Describe(present));
    const std::vector<std::string> run = {FirstChoice(present), "6", "2", ENTER};
    std::set<std::string> stocks;
    for (int n = 1; n <= 3; ++n) {
      if (Present(present, n)) stocks.insert(kNames[n - 1].begin(), kNames[n - 1].end());
    }

    // The same sort with the file of an empty list for each missing one.
    Session withEmpty;
    WriteLists(withEmpty, present, true);
    withEmpty.Keys(run);
    withEmpty.Run();

    Session s;
    WriteLists(s, present);
    s.Keys(run);
    s.Keys({"8"});
    EXPECT_FALSE(s.Run());
    const StockList& sl = s.rs->list;
    EXPECT_EQ(sl.CurrentList, 1);
    EXPECT_FALSE(sl.AllListsMode);
    EXPECT_EQ(sl.SlotOffset, 0);
    EXPECT_EQ(s.Row(17), ListShown(1)) << s.Dump();
    if (present == 0) {
      // Nothing to sort anywhere: the notice, nothing written, an empty list 1.
      EXPECT_EQ(s.backend.bells, 1);
      EXPECT_TRUE(Files(s).empty());
      EXPECT_TRUE(StoreNames(s).empty());
      continue;
    }
    EXPECT_EQ(s.backend.bells, 0) << "no notice";
    // Every stock of the lists stands in list 1, sorted as with empty files.
    const Names sorted = StoreNames(s);
    EXPECT_EQ(sorted, StoreNames(withEmpty));
    EXPECT_EQ(std::set<std::string>(sorted.begin(), sorted.end()), stocks);
    EXPECT_EQ(sl.StockCount, static_cast<float>(stocks.size()));
    EXPECT_EQ(sl.PeriodCount, 3);
    EXPECT_EQ(sl.PeriodDates[3], 880620);
    // The files are those of the sort with empty files, but a list that had
    // no file and receives no stocks still has none.
    for (int n = 1; n <= 3; ++n) {
      SCOPED_TRACE(FileName(n));
      const bool untouched =
          !Present(present, n) && withEmpty.ReadFile(FileName(n)) == FreshListFile();
      if (untouched) {
        EXPECT_FALSE(s.FileExists(FileName(n)));
      } else {
        EXPECT_EQ(s.ReadFile(FileName(n)), withEmpty.ReadFile(FileName(n)));
      }
    }

    // A save that follows (a market reading) writes list 1: each stock
    // still stands in exactly one list file.
    Session then;
    WriteLists(then, present);
    then.Keys(run);
    then.Keys(kReading);
    EXPECT_FALSE(then.Run());
    EXPECT_EQ(then.rs->list.CurrentList, 1);
    std::multiset<std::string> filed;
    for (int n = 1; n <= 3; ++n) {
      for (const std::string& name : FileNames(then, n)) filed.insert(name);
    }
    EXPECT_EQ(filed, std::multiset<std::string>(stocks.begin(), stocks.end()));
    EXPECT_EQ(FileNames(then, 1), StoreNames(withEmpty));
  }
}

// ---- a list file that is there but does not load -----------------------------

struct Broken {
  const char* what;
  int list;
  bool folder;  // a folder in the file's place; else a file without a list
};

void Break(Session& s, const Broken& b) {
  const std::string name = FileName(b.list);
  std::filesystem::remove(s.dir / name);
  if (b.folder) {
    std::filesystem::create_directory(s.dir / name);
  } else {
    s.WriteFile(name, "NOT A LIST\r\n");
  }
}

const Broken kBroken[] = {
    {"DATA2.LIS a folder", 2, true},
    {"DATA2.LIS without a list", 2, false},
    {"DATA3.LIS without a list", 3, false},
    {"DATA1.LIS without a list", 1, false},
};

// The one-after-the-other runs stop at it with the notice; the store then
// holds an empty list under its number, and nothing asks to save it.
TEST(MultiListRuns, OneAfterTheOtherStopAtAFileThatDoesNotLoad) {
  for (const OneAfterTheOther& r : kOneAfterTheOther) {
    for (const Broken& b : kBroken) {
      SCOPED_TRACE(std::string(r.what) + ": " + b.what);
      // List 1 is chosen first, list 2 when list 1 is the broken one.
      const std::string first = b.list == 1 ? "2" : "1";
      Session s;
      WriteLists(s, 0b111);
      Break(s, b);
      const auto before = Files(s);
      s.backend.keepPauseScreens = true;
      s.Keys({first});
      s.Keys(r.run);
      s.Keys({"8"});
      EXPECT_FALSE(s.Run());
      EXPECT_EQ(s.backend.bells, 1);
      EXPECT_TRUE(PauseShowed(s, "NO STOCKS IN LIST"));
      const StockList& sl = s.rs->list;
      EXPECT_EQ(sl.CurrentList, b.list);
      EXPECT_EQ(sl.StockCount, 0);
      EXPECT_TRUE(StoreNames(s).empty());
      EXPECT_FALSE(sl.AllListsMode);
      EXPECT_EQ(s.Row(17), ListShown(b.list)) << s.Dump();
      // The lists before it were printed, none after it.
      for (int n = 1; n <= 3; ++n) {
        for (const std::string& name : kNames[n - 1])
          EXPECT_EQ(s.Printer().find(name) != std::string::npos, n < b.list) << name;
      }
      EXPECT_EQ(Files(s), before);

      // ESC then ends the program at once: nothing unsaved, nothing written.
      Session end;
      WriteLists(end, 0b111);
      Break(end, b);
      end.Keys({first});
      end.Keys(r.run);
      EXPECT_TRUE(end.Run({ESC}));
      EXPECT_EQ(Files(end), before);
    }
  }
}

// The sort of all lists stops before anything is sorted or saved; list 1 is
// then current with its own file, or as an empty list when its own file is
// the one that does not load.
TEST(MultiListRuns, SortOfAllListsStopsAtAFileThatDoesNotLoad) {
  for (const Broken& b : kBroken) {
    SCOPED_TRACE(b.what);
    Session s;
    WriteLists(s, 0b111);
    Break(s, b);
    const auto before = Files(s);
    s.backend.keepPauseScreens = true;
    // The list chosen first is another one than the broken one.
    EXPECT_FALSE(s.Run({b.list == 2 ? "3" : "2", "6", "2", ENTER, "8"}));
    EXPECT_EQ(s.backend.bells, 1);
    EXPECT_TRUE(PauseShowed(s, "NO STOCKS IN LIST"));
    EXPECT_EQ(Files(s), before);
    const StockList& sl = s.rs->list;
    EXPECT_EQ(sl.CurrentList, 1);
    EXPECT_FALSE(sl.AllListsMode);
    EXPECT_EQ(sl.SlotOffset, 0);
    EXPECT_EQ(StoreNames(s), b.list == 1 ? Names{} : kNames[0]);
    EXPECT_EQ(sl.StockCount, b.list == 1 ? 0 : 4);
    EXPECT_EQ(sl.PeriodDates[3], b.list == 1 ? 0 : 880620);
    EXPECT_EQ(s.Row(17), ListShown(1)) << s.Dump();
  }
}

}  // namespace
}  // namespace tarvex
