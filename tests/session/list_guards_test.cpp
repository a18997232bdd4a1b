// The guards of a save in the screen program: a list file that another
// program changed since it was loaded is overwritten only after a Y at
// "LIST n WAS CHANGED BY ANOTHER PROGRAM - OVERWRITE (Y/N)? " (N leaves the
// file and keeps the changes in memory, as a failed save does), and a list
// file that did not load is kept under backups/ before a save replaces it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "devices/file_ops.h"
#include "session/list_load_save.h"
#include "store/list_backups.h"
#include "support/load_back.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;

constexpr const char* kQuestion = "LIST 1 WAS CHANGED BY ANOTHER PROGRAM - OVERWRITE (Y/N)?";

std::string Trimmed(std::string row) {
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

// List 1 loaded, then DATA1.LIS replaced by "another program" (a list of
// four stocks), then an EPS entry that saves.
struct ChangedFile {
  Session s;
  std::string mine = SavedListText(3, 4, 1);
  std::string theirs = SavedListText(4, 5, 7);
  ChangedFile() {
    s.backend.keepPauseScreens = true;
    s.WriteFile("DATA1.LIS", mine);
    s.Run({"1"});
    s.WriteFile("DATA1.LIS", theirs);
    s.rs->list.EpsRank[1] = 42;
  }
};

TEST(ListGuards, AFileChangedByAnotherProgramIsOverwrittenOnlyAfterY) {
  ChangedFile c;
  // The question waits on row 24 for the answer.
  EXPECT_THROW(WriteList(*c.s.rs), ScriptEnded);
  EXPECT_EQ(c.s.Text(24, 11, 56), kQuestion);
  EXPECT_EQ(c.s.ReadFile("DATA1.LIS"), c.theirs);

  c.s.Keys({"Y"});
  EXPECT_THROW(WriteList(*c.s.rs), ToMainMenu);
  const StockList saved = LoadedList(c.s.ReadFile("DATA1.LIS"));
  EXPECT_EQ(saved.StockCount, 3);
  EXPECT_EQ(saved.EpsRank[1], 42);
  // What was replaced is kept for undo.
  EXPECT_EQ(c.s.ReadFile("backups/DATA1-last.LIS"), c.theirs);

  // Saved by this run now: the next save asks nothing.
  c.s.rs->list.EpsRank[1] = 43;
  EXPECT_THROW(WriteList(*c.s.rs), ToMainMenu);
  EXPECT_EQ(LoadedList(c.s.ReadFile("DATA1.LIS")).EpsRank[1], 43);
}

TEST(ListGuards, NAtTheQuestionKeepsTheFileAndTheChangesInMemory) {
  ChangedFile c;
  c.s.Keys({"N"});
  EXPECT_THROW(WriteList(*c.s.rs), RunFailure);
  EXPECT_EQ(c.s.ReadFile("DATA1.LIS"), c.theirs);
  EXPECT_EQ(c.s.rs->list.EpsRank[1], 42);
  EXPECT_FALSE(c.s.FileExists("backups/DATA1-last.LIS"));
  ASSERT_FALSE(c.s.backend.pauseScreens.empty());
  EXPECT_EQ(Trimmed(c.s.backend.pauseScreens.back().RowText(24)),
            "LIST NOT SAVED: DATA1.LIS WAS CHANGED BY ANOTHER PROGRAM");
}

TEST(ListGuards, AFileRemovedMeanwhileIsSavedWithoutAQuestion) {
  Session s;
  s.WriteFile("DATA1.LIS", SavedListText(3, 4, 1));
  s.Run({"1"});
  std::filesystem::remove(s.dir / "DATA1.LIS");
  EXPECT_THROW(WriteList(*s.rs), ToMainMenu);
  EXPECT_EQ(LoadedList(s.ReadFile("DATA1.LIS")).StockCount, 3);
}

// A list whose file is damaged three ways: a price no float holds, the file
// cut in half, a period count of 999.
struct Damage {
  const char* what;
  std::string (*make)(const std::string& good);
};

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

const Damage kDamage[] = {
    {"a price of 1E+39", [](const std::string& good) { return Replace(good, "4321.25", "1E+39"); }},
    {"cut in half", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
    {"999 periods", [](const std::string& good) { return Replace(good, " 3  10 ", " 3  999 "); }},
};

TEST(ListGuards, ADamagedListIsKeptBeforeTheSortSavesOverIt) {
  Session maker;
  FillRichList(maker.rs->list, 3, 10, 1);
  maker.rs->list.PriceTable[2][5] = 4321.25f;
  maker.rs->list.CurrentList = 1;
  EXPECT_THROW(WriteList(*maker.rs), ToMainMenu);
  const std::string good = maker.ReadFile("DATA1.LIS");
  for (const Damage& d : kDamage) {
    SCOPED_TRACE(d.what);
    const std::string damaged = d.make(good);
    Session s;
    s.backend.keepPauseScreens = true;
    s.WriteFile("DATA1.LIS", damaged);
    ScopedBackupDay day("2026-12-20");
    // The load fails (NO STOCKS IN LIST); the sort of this list saves.
    s.Run({"1", "6", "1", ENTER});
    const std::string kept = "backups/DATA1-damaged-2026-12-20-120000.LIS";
    ASSERT_TRUE(s.FileExists(kept));
    EXPECT_EQ(s.ReadFile(kept), damaged);
    EXPECT_NE(s.ReadFile("DATA1.LIS"), damaged);
    bool told = false;
    for (const ScreenModel& screen : s.backend.pauseScreens) {
      told = told || Trimmed(screen.RowText(24)) == "THE DAMAGED LIST IS KEPT AS " + kept;
    }
    EXPECT_TRUE(told);
    // A second save replaces a list that loads: nothing more is kept.
    EXPECT_THROW(WriteList(*s.rs), ToMainMenu);
    int damagedFiles = 0;
    for (const auto& e : std::filesystem::directory_iterator(s.dir / "backups")) {
      damagedFiles += e.path().filename().string().find("damaged") != std::string::npos;
    }
    EXPECT_EQ(damagedFiles, 1);
  }
}

TEST(ListGuards, ADamagedListThatCannotBeKeptIsNotOverwritten) {
  Session s;
  s.backend.keepPauseScreens = true;
  const std::string damaged = SavedListText(3, 4, 1).substr(0, 300);
  s.WriteFile("DATA1.LIS", damaged);
  s.WriteFile("backups", "a file where the folder should be");
  s.Run({"1"});
  s.rs->list.StockCount = 3;
  EXPECT_THROW(WriteList(*s.rs), RunFailure);
  EXPECT_EQ(s.ReadFile("DATA1.LIS"), damaged);
  EXPECT_EQ(Trimmed(s.backend.pauseScreens.back().RowText(24)), "LIST NOT SAVED: NOT A DIRECTORY");
}

// The rename that would put the new file in place fails.
struct FailingRename : FileOps {
  int Rename(const char*, const char*) override {
    errno = EIO;
    return -1;
  }
};

TEST(ListGuards, ASaveThatFailsKeepsNoCopyOfTheDamagedListBeside) {
  Session s;
  const std::string damaged = SavedListText(3, 4, 1).substr(0, 300);
  s.WriteFile("DATA1.LIS", damaged);
  s.Run({"1"});
  s.rs->list.StockCount = 3;
  {
    FailingRename ops;
    ScopedFileOps scope(ops);
    EXPECT_THROW(WriteList(*s.rs), RunFailure);
  }
  EXPECT_EQ(s.ReadFile("DATA1.LIS"), damaged);
  for (const auto& e : std::filesystem::directory_iterator(s.dir / "backups")) {
    const std::string name = e.path().filename().string();
    EXPECT_EQ(name.find("damaged"), std::string::npos) << name;
    EXPECT_EQ(name.find("last"), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace tarvex
