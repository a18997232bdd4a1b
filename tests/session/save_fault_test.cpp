// A save that fails at any step of writing the file leaves the list file
// whole (its old content, or none if there was none) and no temporary file;
// a save that completes leaves exactly the new content. Event keys wait
// until the new file is in place. The save that ends a price import empties
// the store when it fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "base/conversions.h"
#include "base/failure.h"
#include "devices/file_ops.h"
#include "run/control_transfers.h"
#include "session/list_load_save.h"
#include "support/price_fixture.h"
#include "support/sample_list.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;

// Counts the calls of a save and makes the k-th fail (0: none). A failing
// write first puts half of its bytes on the disk, as a disk that fills up
// might; a failing close still closes.
class FaultyOps : public FileOps {
 public:
  int failAt = 0;
  int failAlso = 0;      // a second call that fails (0: none)
  bool noLinks = false;  // a file system without hard links
  int calls = 0;
  std::vector<std::string> log;
  std::function<void()> onWrite;     // runs at every write
  std::function<void()> beforeEach;  // runs before every call
  std::size_t maxWrite = 0;          // 0: no limit; otherwise short writes

  int Open(const char* path, int flags, mode_t mode) override {
    if (Fails("open")) return Error(EACCES);
    return FileOps::Open(path, flags, mode);
  }
  ssize_t Write(int fd, const void* data, std::size_t size) override {
    if (onWrite) onWrite();
    if (Fails("write")) {
      FileOps::Write(fd, data, size / 2);
      return Error(ENOSPC);
    }
    if (maxWrite != 0 && size > maxWrite) size = maxWrite;
    return FileOps::Write(fd, data, size);
  }
  int Fsync(int fd) override {
    if (Fails("fsync")) return Error(EIO);
    return FileOps::Fsync(fd);
  }
  int Close(int fd) override {
    if (Fails("close")) {
      FileOps::Close(fd);
      return Error(EIO);
    }
    return FileOps::Close(fd);
  }
  int Rename(const char* from, const char* to) override {
    if (Fails("rename")) return Error(EIO);
    return FileOps::Rename(from, to);
  }
  int Link(const char* existing, const char* added) override {
    if (Fails("link")) return Error(EIO);
    if (noLinks) return Error(EPERM);
    return FileOps::Link(existing, added);
  }

 private:
  bool Fails(const char* what) {
    if (beforeEach) beforeEach();
    ++calls;
    log.push_back(what);
    return calls == failAt || calls == failAlso;
  }
  static int Error(int error) {
    errno = error;
    return -1;
  }
};

// The files of the working directory; the folder of the daily backups,
// which the first save of a day fills, is not one of them.
std::set<std::string> FilesIn(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().filename() == "backups" && entry.is_directory()) continue;
    // The archive beside the lists has tests of its own.
    if (entry.path().filename() == "tarvex.db") continue;
    names.insert(entry.path().filename().string());
  }
  return names;
}

// Puts list B in the store as list 1; the save writes it over list A.
void StoreListB(Session& s) {
  s.rs->list = StockList{};
  FillRichList(s.rs->list, 30, 52, 2);
  s.rs->list.CurrentList = 1;
  s.rs->ListFileSeen = {};  // the test rewrites the file between saves
}

// Saves with the k-th file operation failing; true when the save completed.
bool SaveFailingAt(Session& s, FaultyOps& ops, int k) {
  ops.failAt = k;
  ops.calls = 0;
  ops.log.clear();
  ScopedFileOps scope(ops);
  try {
    WriteList(*s.rs);
  } catch (const ToMainMenu&) {
    return true;
  } catch (const RunFailure&) {
    return false;
  }
  ADD_FAILURE() << "WriteList neither completed nor failed";
  return false;
}

TEST(SaveFault, EveryFailingStepLeavesTheOldFileWhole) {
  Session s;
  FillRichList(s.rs->list, 30, 52, 1);
  s.rs->list.CurrentList = 1;
  EXPECT_THROW(WriteList(*s.rs), ToMainMenu);
  const std::string oldFile = s.ReadFile("DATA1.LIS");
  StoreListB(s);
  EXPECT_THROW(WriteList(*s.rs), ToMainMenu);
  const std::string newFile = s.ReadFile("DATA1.LIS");
  ASSERT_NE(oldFile, newFile);

  // A save without faults: how many operations it makes, and of which kinds.
  FaultyOps ops;
  s.WriteFile("DATA1.LIS", oldFile);
  StoreListB(s);
  ASSERT_TRUE(SaveFailingAt(s, ops, 0));
  const int steps = ops.calls;
  const std::set<std::string> kinds(ops.log.begin(), ops.log.end());
  EXPECT_EQ(kinds, (std::set<std::string>{"open", "write", "fsync", "close", "rename"}));
  EXPECT_GE(std::count(ops.log.begin(), ops.log.end(), "write"), 3);
  EXPECT_EQ(ops.log.back(), "rename");

  for (bool hadOldFile : {true, false}) {
    for (int k = 1; k <= steps + 1; ++k) {
      if (hadOldFile) {
        s.WriteFile("DATA1.LIS", oldFile);
      } else {
        std::filesystem::remove(s.dir / "DATA1.LIS");
      }
      StoreListB(s);
      const bool saved = SaveFailingAt(s, ops, k);
      EXPECT_EQ(saved, k > steps) << "step " << k;
      const std::set<std::string> files = FilesIn(s.dir);
      if (saved) {
        EXPECT_EQ(s.ReadFile("DATA1.LIS"), newFile) << "step " << k;
      } else if (hadOldFile) {
        EXPECT_EQ(s.ReadFile("DATA1.LIS"), oldFile)
            << "step " << k << " (" << ops.log[k - 1] << ")";
      }
      const bool fileThere = saved || hadOldFile;
      EXPECT_EQ(files, fileThere ? std::set<std::string>{"DATA1.LIS"} : std::set<std::string>{})
          << "step " << k;
    }
  }
}

TEST(SaveFault, ShortWritesStillGiveTheWholeFile) {
  Session reference;
  StoreListB(reference);
  EXPECT_THROW(WriteList(*reference.rs), ToMainMenu);

  Session s;
  StoreListB(s);
  FaultyOps ops;
  ops.maxWrite = 7;
  ASSERT_TRUE(SaveFailingAt(s, ops, 0));
  EXPECT_EQ(s.ReadFile("DATA1.LIS"), reference.ReadFile("DATA1.LIS"));
}

TEST(SaveFault, EventKeysWaitUntilTheNewFileIsInPlace) {
  Session reference;
  StoreListB(reference);
  EXPECT_THROW(WriteList(*reference.rs), ToMainMenu);
  const std::string newFile = reference.ReadFile("DATA1.LIS");

  for (bool failing : {false, true}) {
    Session s;
    StoreListB(s);
    int f1Runs = 0;
    bool fileWasNew = false;
    s.rs->con.SetEventHandlers(
        [&] {
          ++f1Runs;
          fileWasNew = s.FileExists("DATA1.LIS") && s.ReadFile("DATA1.LIS") == newFile;
        },
        nullptr);
    s.rs->con.EnableF1();
    // F1 is pressed while the file is being written.
    s.Keys({F1});
    FaultyOps ops;
    bool pressed = false;
    ops.onWrite = [&] {
      if (pressed) return;
      pressed = true;
      s.rs->con.PollKey();
      EXPECT_EQ(f1Runs, 0) << "F1 acted in the middle of the save";
    };
    ScopedFileOps scope(ops);
    if (!failing) {
      EXPECT_THROW(WriteList(*s.rs), ToMainMenu);
      // Acted on right after the rename, before the save went on.
      EXPECT_EQ(f1Runs, 1);
      EXPECT_TRUE(fileWasNew);
    } else {
      ops.failAt = 4;  // a later write
      EXPECT_THROW(WriteList(*s.rs), RunFailure);
      EXPECT_EQ(f1Runs, 0);
      // Held keys act at the next step the program takes.
      s.rs->con.CheckEvents();
      EXPECT_EQ(f1Runs, 1);
      EXPECT_FALSE(fileWasNew);
    }
    EXPECT_TRUE(pressed);
  }
}

// ---- the three lists of the all-lists sort ----------------------------------

const std::vector<std::string> kListFiles = {"DATA1.LIS", "DATA2.LIS", "DATA3.LIS"};
constexpr int kOldCounts[] = {14, 12, 9};

// Three lists with their own stocks over the same five periods.
void WriteOldLists(Session& s) {
  for (int n = 1; n <= 3; ++n) {
    Session w;
    FillRichList(w.rs->list, kOldCounts[n - 1], 5, 100 * (n - 1));
    for (int p = 1; p <= 5; ++p) w.rs->list.PeriodDates[p] = static_cast<float>(880600 + p * 7);
    w.rs->list.CurrentList = n;
    EXPECT_THROW(WriteList(*w.rs), ToMainMenu);
    s.WriteFile(kListFiles[n - 1], w.ReadFile(kListFiles[n - 1]));
  }
}

std::vector<std::string> ReadLists(const Session& s) {
  std::vector<std::string> files;
  for (const std::string& name : kListFiles)
    files.push_back(s.FileExists(name) ? s.ReadFile(name) : "(none)");
  return files;
}

// Sorts all lists from list 1 with the k-th file operation failing (0: none).
void SortAllFailingAt(Session& s, FaultyOps& ops, int k) {
  ops.failAt = k;
  ops.calls = 0;
  ops.log.clear();
  ScopedFileOps scope(ops);
  EXPECT_FALSE(s.Run({"1", "6", "2", ENTER}));
  const std::string prompt = "ENTER CHOICE (<ESCAPE> TO EXIT): ";
  EXPECT_EQ(s.Text(24, 25, static_cast<int>(prompt.size())), prompt) << "step " << k;
}

const std::set<std::string> kJustTheLists = {"DATA1.LIS", "DATA2.LIS", "DATA3.LIS"};

TEST(SaveFault, AllListsSortReplacesItsThreeFilesTogether) {
  for (bool noLinks : {false, true}) {
    const std::string variant = noLinks ? "copied backups" : "linked backups";
    // A sort without faults: the new lists, and at every step on the way
    // each list file is whole, with its old or its new content.
    Session clean;
    WriteOldLists(clean);
    const std::vector<std::string> oldFiles = ReadLists(clean);
    clean.WriteFile("DATA2.LIS.bak", "left by a save that was cut short");
    FaultyOps ops;
    ops.noLinks = noLinks;
    std::vector<std::vector<std::string>> seen;
    ops.beforeEach = [&] { seen.push_back(ReadLists(clean)); };
    SortAllFailingAt(clean, ops, 0);
    ops.beforeEach = nullptr;
    const std::vector<std::string> newFiles = ReadLists(clean);
    const int steps = ops.calls;
    for (int n = 0; n < 3; ++n) ASSERT_NE(newFiles[n], oldFiles[n]) << variant;
    EXPECT_EQ(FilesIn(clean.dir), kJustTheLists) << variant;
    EXPECT_EQ(std::count(ops.log.begin(), ops.log.end(), "link"), 3) << variant;
    EXPECT_EQ(std::count(ops.log.begin(), ops.log.end(), "rename"), noLinks ? 6 : 3) << variant;
    seen.push_back(newFiles);
    bool someNew = false;
    for (const auto& files : seen) {
      for (int n = 0; n < 3; ++n) {
        EXPECT_TRUE(files[n] == oldFiles[n] || files[n] == newFiles[n])
            << variant << ", list " << n + 1;
        someNew = someNew || files[n] == newFiles[n];
      }
    }
    EXPECT_TRUE(someNew);

    // Whichever step fails, all three files keep their old content, nothing
    // else is left in the directory, and list 1 is current as its file holds
    // it. A link that fails is made up for by a copy, and the save completes.
    for (int k = 1; k <= steps + 1; ++k) {
      Session s;
      WriteOldLists(s);
      SortAllFailingAt(s, ops, k);
      const bool failed = k <= steps && ops.log[k - 1] != "link";
      const std::string step =
          variant + ", step " + std::to_string(k) + (k <= steps ? " (" + ops.log[k - 1] + ")" : "");
      EXPECT_EQ(ReadLists(s), failed ? oldFiles : newFiles) << step;
      EXPECT_EQ(FilesIn(s.dir), kJustTheLists) << step;
      const StockList& sl = s.rs->list;
      EXPECT_EQ(sl.CurrentList, 1) << step;
      EXPECT_EQ(sl.StockCount, failed ? kOldCounts[0] : 30) << step;
      EXPECT_FALSE(sl.AllListsMode) << step;
      EXPECT_EQ(sl.SlotOffset, 0) << step;
      if (failed) {
        Session first;
        FillRichList(first.rs->list, kOldCounts[0], 5, 0);
        EXPECT_EQ(sl.StockNames[1], first.rs->list.StockNames[1]) << step;
        EXPECT_EQ(sl.StockNames[kOldCounts[0] + 1], "") << step;
      }
    }
  }
}

TEST(SaveFault, AllListsSortWhoseRollBackFailsKeepsEachFileWhole) {
  Session clean;
  WriteOldLists(clean);
  const std::vector<std::string> oldFiles = ReadLists(clean);
  FaultyOps ops;
  SortAllFailingAt(clean, ops, 0);
  const std::vector<std::string> newFiles = ReadLists(clean);
  std::vector<int> renames;
  for (int i = 0; i < static_cast<int>(ops.log.size()); ++i) {
    if (ops.log[i] == "rename") renames.push_back(i + 1);
  }
  ASSERT_EQ(renames.size(), 3u);

  // The second list cannot be put in place, and putting list 1's old file
  // back fails too: list 1 stays new, the others old, each of them whole,
  // and list 1's old content is kept beside it.
  Session s;
  WriteOldLists(s);
  ops.failAlso = renames[1] + 1;
  SortAllFailingAt(s, ops, renames[1]);
  EXPECT_EQ(ops.log[renames[1]], "rename");
  EXPECT_EQ(ReadLists(s), (std::vector<std::string>{newFiles[0], oldFiles[1], oldFiles[2]}));
  std::set<std::string> expected = kJustTheLists;
  expected.insert("DATA1.LIS.bak");
  EXPECT_EQ(FilesIn(s.dir), expected);
  EXPECT_EQ(s.ReadFile("DATA1.LIS.bak"), oldFiles[0]);
}

// ---- the save that ends a price import ------------------------------------

// List 1: thirty stocks over 52 dated periods, with EPS ranks, timeliness
// and indicator values. Stock 3, CHARLIE(N), has a price file whose lines
// match every period and give each a new price.
constexpr int kImportedSlot = 3;
const char* const kPriceFile = "CHARLIE.DAT";

float ImportedPrice(int period) { return static_cast<float>(period) + 300.25f; }

StockList ListBeforeImport() {
  StockList sl;
  FillFixture(sl, 30, 52);
  for (int s = 1; s <= 30; ++s) {
    sl.EpsRank[s] = static_cast<float>(s + 10);
    sl.Timeliness[s] = static_cast<float>(s % 5 + 1);
  }
  for (int k = 1; k <= 52; ++k) sl.IndicatorHistory[k] = static_cast<float>(k % 11 - 5);
  sl.IndicatorState = {1234.5f, 1, 7, 2.5f, 40};
  return sl;
}

std::string PriceFileLines() {
  std::string text = "CHARLIE WEEKLY\r\nDATE OPEN HIGH LOW CLOSE\r\n";
  for (int p = 1; p <= 52; ++p) {
    text += std::to_string(static_cast<int>(FixtureDate(p))) + " 11.00 12.50 10.75 " +
            FormatPattern("###.##", ImportedPrice(p)) + "\r\n";
  }
  return text;
}

// Row r (1..10) of the stock overview above the main menu, for `names`.
std::string OverviewRow(const std::array<std::string, kSlots>& names, int r) {
  std::string row(80, ' ');
  for (int column : {5, 30, 55}) {
    const int stock = r + (column - 5) / 25 * 10;
    const std::string text = " " + std::to_string(stock) + " " + names[stock];
    row.replace(column - 1, text.size(), text);
  }
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

// Names, action texts, EPS ranks, timeliness, prices and dates of slots
// 1..30 and periods 1..52 that are not empty.
int EntriesLeft(const RunState& rs) {
  const StockList& sl = rs.list;
  int left = 0;
  for (int slot = 1; slot <= 30; ++slot) {
    left += !sl.StockNames[slot].empty() + !rs.analysis.ActionText[slot].empty();
    left += (sl.EpsRank[slot] != 0) + (sl.Timeliness[slot] != 0);
    for (int p = 1; p <= 52; ++p) left += sl.PriceTable[slot][p] != 0;
  }
  for (int p = 1; p <= 52; ++p) left += sl.PeriodDates[p] != 0;
  return left;
}

// Chooses list 1, the price update, the import with the default drive and
// stock 3, then ENTER at the stock selection, which saves.
const std::initializer_list<std::string> kImportKeys = {"1",   "2", "2",   ENTER,
                                                        ENTER, "3", ENTER, ENTER};

// Runs the import session with the k-th file operation failing (0: none).
void ImportFailingAt(Session& s, FaultyOps& ops, int k, const std::string& oldFile) {
  s.WriteFile("DATA1.LIS", oldFile);
  s.WriteFile(kPriceFile, PriceFileLines());
  for (int slot : {1, 30}) s.rs->analysis.ActionText[slot] = "HOLD/WAIT";
  ops.failAt = k;
  ops.calls = 0;
  ops.log.clear();
  ScopedFileOps scope(ops);
  EXPECT_FALSE(s.Run(kImportKeys));
}

TEST(SaveFault, SaveAfterAnImportKeepsTheFileWholeAndEmptiesTheStoreOnFailure) {
  const StockList before = ListBeforeImport();
  StockList after = before;
  for (int p = 1; p <= 52; ++p) after.PriceTable[kImportedSlot][p] = ImportedPrice(p);
  const std::string oldFile = SavedBytes(before);
  const std::string newFile = SavedBytes(after);
  ASSERT_NE(oldFile, newFile);
  const std::set<std::string> kFiles = {"DATA1.LIS", kPriceFile};
  const std::string prompt = "ENTER CHOICE (<ESCAPE> TO EXIT): ";

  // The session without faults: the file operations are the save's alone,
  // made after the last key, and at each of them the list file is whole.
  Session clean;
  FaultyOps ops;
  std::vector<std::string> seen;
  ops.beforeEach = [&] {
    EXPECT_EQ(clean.backend.KeysLeft(), 0u) << "a file operation before the save";
    seen.push_back(clean.ReadFile("DATA1.LIS"));
  };
  ImportFailingAt(clean, ops, 0, oldFile);
  ops.beforeEach = nullptr;
  const int steps = ops.calls;
  const std::set<std::string> kinds(ops.log.begin(), ops.log.end());
  EXPECT_EQ(kinds, (std::set<std::string>{"open", "write", "fsync", "close", "rename"}));
  EXPECT_GE(std::count(ops.log.begin(), ops.log.end(), "write"), 3);
  ASSERT_FALSE(ops.log.empty());
  EXPECT_EQ(ops.log.front(), "open");
  EXPECT_EQ(ops.log.back(), "rename");
  for (const std::string& file : seen) EXPECT_EQ(file, oldFile);

  for (int k = 1; k <= steps + 1; ++k) {
    Session s;
    s.backend.keepPauseScreens = true;
    ImportFailingAt(s, ops, k, oldFile);
    const bool failed = k <= steps;
    // A failed save is told before the store is emptied.
    const bool told = std::any_of(s.backend.pauseScreens.begin(), s.backend.pauseScreens.end(),
                                  [](const ScreenModel& screen) {
                                    return screen.RowText(24).rfind("LIST NOT SAVED: ", 0) == 0;
                                  });
    const std::string step =
        "step " + std::to_string(k) + (failed ? " (" + ops.log[k - 1] + ")" : " (no fault)");
    EXPECT_EQ(s.ReadFile("DATA1.LIS"), failed ? oldFile : newFile) << step;
    EXPECT_EQ(FilesIn(s.dir), kFiles) << step;

    // The main menu, over the overview of what the store now holds.
    EXPECT_EQ(s.Text(12, 23, 18), "[TARVEX MAIN MENU]") << step << "\n" << s.Dump();
    EXPECT_EQ(s.Text(24, 25, static_cast<int>(prompt.size())), prompt) << step;
    const StockList& sl = s.rs->list;
    for (int r = 1; r <= 10; ++r) EXPECT_EQ(s.Row(r), OverviewRow(sl.StockNames, r)) << step;

    EXPECT_EQ(sl.CurrentList, 1) << step;
    EXPECT_EQ(sl.IndicatorHistory, before.IndicatorHistory) << step;
    EXPECT_EQ(sl.IndicatorState, before.IndicatorState) << step;
    EXPECT_EQ(told, failed) << step;
    if (failed) {
      // The store is emptied.
      EXPECT_EQ(s.Row(3), OverviewRow({}, 3)) << step;
      EXPECT_EQ(sl.StockCount, 0) << step;
      EXPECT_EQ(sl.PeriodCount, 0) << step;
      EXPECT_EQ(EntriesLeft(*s.rs), 0) << step;
    } else {
      // The imported list stays in the store.
      EXPECT_EQ(s.Row(3), OverviewRow(after.StockNames, 3)) << step;
      EXPECT_EQ(sl.StockCount, 30) << step;
      EXPECT_EQ(sl.PeriodCount, 52) << step;
      EXPECT_EQ(sl.PriceTable[kImportedSlot], after.PriceTable[kImportedSlot]) << step;
      EXPECT_EQ(s.rs->analysis.ActionText[1], "HOLD/WAIT") << step;
    }
  }
}

}  // namespace
}  // namespace tarvex
