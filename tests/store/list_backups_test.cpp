// Before the first save of a list on a day, the file it replaces is kept
// as backups/DATAn-YYYY-MM-DD.LIS; later saves that day keep nothing more;
// the ten newest backups of each list stay. A backup that cannot be made
// is told on row 24 and the save goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "session/list_load_save.h"
#include "store/list_backups.h"
#include "support/load_back.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;
namespace fs = std::filesystem;

// Menu 9 for a list of three stocks: stock 1 gets EPS rank `eps`, saved.
std::vector<std::string> EpsEntry(const std::string& eps) {
  return {"9", eps, ENTER, ENTER, ENTER, ENTER, ENTER, ENTER};
}

std::set<std::string> Backups(const Session& s) {
  std::set<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(s.dir / "backups", ec)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

TEST(ListBackups, TheFirstSaveOfADayKeepsTheFileItReplaces) {
  const std::string original = SavedListText(3, 4, 1);
  Session s;
  s.WriteFile("DATA1.LIS", original);
  s.Keys({"1"});
  {
    ScopedBackupDay day("2026-12-20");
    s.Keys(EpsEntry("42"));
    s.Keys(EpsEntry("43"));  // the same day: no second backup
    EXPECT_FALSE(s.Run());
  }
  // The day's first version, and the file the last save replaced (for undo).
  EXPECT_EQ(Backups(s), (std::set<std::string>{"DATA1-2026-12-20.LIS", "DATA1-last.LIS"}));
  EXPECT_EQ(s.ReadFile("backups/DATA1-2026-12-20.LIS"), original);
  EXPECT_EQ(LoadedList(s.ReadFile("DATA1.LIS")).EpsRank[1], 43);

  // The next day's first save keeps the file as the day before left it.
  const std::string dayOne = s.ReadFile("DATA1.LIS");
  ScopedBackupDay day("2026-12-21");
  s.Keys({"1"});
  s.Keys(EpsEntry("44"));
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(s.ReadFile("backups/DATA1-2026-12-21.LIS"), dayOne);
  EXPECT_EQ(s.ReadFile("backups/DATA1-2026-12-20.LIS"), original);
}

TEST(ListBackups, ALinkPlantedWhereTheCopyWasWrittenIsNotFollowed) {
  // Earlier versions wrote the copy through backups/DATAn-<day>.LIS.tmp.
  const std::string original = SavedListText(3, 4, 1);
  Session s;
  s.WriteFile("DATA1.LIS", original);
  s.WriteFile("victim", "the victim");
  fs::create_directory(s.dir / "backups");
  fs::create_symlink(s.dir / "victim", s.dir / "backups/DATA1-2026-12-20.LIS.tmp");
  ScopedBackupDay day("2026-12-20");
  s.Keys({"1"});
  s.Keys(EpsEntry("42"));
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(s.ReadFile("victim"), "the victim");
  EXPECT_EQ(Backups(s), (std::set<std::string>{"DATA1-2026-12-20.LIS", "DATA1-last.LIS"}));
  EXPECT_FALSE(fs::is_symlink(s.dir / "backups/DATA1-2026-12-20.LIS"));
  EXPECT_EQ(s.ReadFile("backups/DATA1-2026-12-20.LIS"), original);
}

TEST(ListBackups, ARestoredBackupLoadsAsTheListWas) {
  // The README's way back: copy the backup over the list file.
  const std::string original = SavedListText(3, 4, 1);
  Session s;
  s.WriteFile("DATA1.LIS", original);
  ScopedBackupDay day("2026-12-20");
  s.Keys({"1"});
  s.Keys(EpsEntry("42"));
  EXPECT_FALSE(s.Run());
  fs::copy_file(s.dir / "backups/DATA1-2026-12-20.LIS", s.dir / "DATA1.LIS",
                fs::copy_options::overwrite_existing);
  EXPECT_EQ(LoadedList(s.ReadFile("DATA1.LIS")).EpsRank[1], LoadedList(original).EpsRank[1]);
}

TEST(ListBackups, TheTenNewestOfEachListAreKept) {
  Session s;
  s.WriteFile("DATA1.LIS", SavedListText(3, 4, 1));
  s.WriteFile("DATA2.LIS", SavedListText(3, 4, 2, 2));
  fs::create_directory(s.dir / "backups");
  // Twelve older backups of list 1, one of list 2, and a file of the user's.
  for (int d = 1; d <= 12; ++d) {
    char name[32];
    std::snprintf(name, sizeof name, "backups/DATA1-2026-11-%02d.LIS", d);
    s.WriteFile(name, "old");
  }
  s.WriteFile("backups/DATA2-2026-11-01.LIS", "old");
  s.WriteFile("backups/NOTES.TXT", "mine");
  ScopedBackupDay day("2026-12-20");
  s.Keys({"1"});
  s.Keys(EpsEntry("42"));
  EXPECT_FALSE(s.Run());
  std::set<std::string> expected = {"DATA1-2026-12-20.LIS", "DATA1-last.LIS",
                                    "DATA2-2026-11-01.LIS", "NOTES.TXT"};
  for (int d = 4; d <= 12; ++d) {
    char name[32];
    std::snprintf(name, sizeof name, "DATA1-2026-11-%02d.LIS", d);
    expected.insert(name);
  }
  EXPECT_EQ(Backups(s), expected);
}

TEST(ListBackups, NothingIsKeptForAListWithoutAFile) {
  Session s;
  ScopedBackupDay day("2026-12-20");
  s.Run({ENTER});
  s.rs->list.CurrentList = 2;
  s.rs->list.AllListsMode = true;
  WriteList(*s.rs);
  EXPECT_TRUE(s.FileExists("DATA2.LIS"));
  EXPECT_TRUE(Backups(s).empty());
}

TEST(ListBackups, AFailedBackupIsToldAndTheSaveGoesOn) {
  const std::string original = SavedListText(3, 4, 1);
  Session s;
  s.backend.keepPauseScreens = true;
  s.WriteFile("DATA1.LIS", original);
  s.WriteFile("backups", "a file where the folder should be");
  ScopedBackupDay day("2026-12-20");
  s.Keys({"1"});
  s.Keys(EpsEntry("42"));
  EXPECT_FALSE(s.Run());
  std::string told;
  for (const ScreenModel& screen : s.backend.pauseScreens) {
    const std::string row = screen.RowText(24);
    if (row.rfind("BACKUP NOT MADE: ", 0) == 0) told = row.substr(0, row.find_last_not_of(' ') + 1);
  }
  EXPECT_EQ(told, "BACKUP NOT MADE: NOT A DIRECTORY");
  EXPECT_EQ(LoadedList(s.ReadFile("DATA1.LIS")).EpsRank[1], 42);
  EXPECT_EQ(s.ReadFile("backups"), "a file where the folder should be");
}

TEST(ListBackups, TheSortOfAllListsKeepsEachList) {
  Session s;
  for (int n = 1; n <= 3; ++n) s.WriteFile(ListFileName(n), SavedListText(3, 4, 0, n));
  ScopedBackupDay day("2026-12-20");
  s.Run({"1", "6", "2", ENTER});
  // The three files replaced by the one save, and the note that makes them
  // one for undo.
  EXPECT_EQ(Backups(s),
            (std::set<std::string>{"DATA1-2026-12-20.LIS", "DATA2-2026-12-20.LIS",
                                   "DATA3-2026-12-20.LIS", "DATA1-last.LIS", "DATA2-last.LIS",
                                   "DATA3-last.LIS", "LISTS-last.txt"}));
  EXPECT_EQ(s.ReadFile("backups/DATA2-2026-12-20.LIS"), SavedListText(3, 4, 0, 2));
}

}  // namespace
}  // namespace tarvex
