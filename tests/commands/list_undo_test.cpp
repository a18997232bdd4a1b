// tarvex undo, restore and backups on the files the screen program saves:
// undo puts a list back as before its last save and a second undo redoes
// it; the sort of all lists is undone as one save; restore puts any backup
// back (and undo takes that back); backups lists them with what they hold.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "store/list_backups.h"
#include "store/list_file.h"
#include "support/command_run.h"
#include "support/load_back.h"
#include "support/session.h"
#include "support/sortable_lists.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;
namespace fs = std::filesystem;

std::vector<std::string> EpsEntry(const std::string& eps) {
  return {"9", eps, ENTER, ENTER, ENTER, ENTER, ENTER, ENTER};
}

CommandRunResult Tarvex(const Session& s, std::vector<std::string> args) {
  args.insert(args.begin(), {"-C", s.dir.string()});
  return RunArgs(args, s.dir);
}

std::string ListFile(int n) { return ListFileName(n); }

TEST(ListUndo, UndoPutsBackTheListBeforeItsLastSaveAndASecondUndoRedoes) {
  Session s;
  const std::string before = SavedListText(3, 4, 1);
  s.WriteFile("DATA1.LIS", before);
  s.Keys({"1"});
  s.Keys(EpsEntry("42"));
  s.Run();
  const std::string after = s.ReadFile("DATA1.LIS");
  ASSERT_NE(after, before);

  CommandRunResult undo = Tarvex(s, {"undo"});
  EXPECT_EQ(undo.exitCode, 0) << undo.err;
  EXPECT_EQ(s.ReadFile("DATA1.LIS"), before);
  EXPECT_EQ(s.ReadFile("backups/DATA1-last.LIS"), after);
  EXPECT_NE(
      undo.out.find("DATA1.LIS put back as before its last save: 3 stocks, 4 periods, the last 19"),
      std::string::npos)
      << undo.out;

  CommandRunResult redo = Tarvex(s, {"undo", "--list", "1"});
  EXPECT_EQ(redo.exitCode, 0) << redo.err;
  EXPECT_EQ(s.ReadFile("DATA1.LIS"), after);
  EXPECT_EQ(s.ReadFile("backups/DATA1-last.LIS"), before);

  // Nothing was saved of list 2: nothing to undo, nothing touched.
  CommandRunResult none = Tarvex(s, {"undo", "--list", "2"});
  EXPECT_EQ(none.exitCode, 2);
  EXPECT_NE(none.err.find("nothing to undo for DATA2.LIS"), std::string::npos) << none.err;
  EXPECT_FALSE(s.FileExists("DATA2.LIS"));
}

using Lists = std::array<std::string, 3>;

Lists ReadLists(const Session& s) {
  return {s.ReadFile(ListFile(1)), s.ReadFile(ListFile(2)), s.ReadFile(ListFile(3))};
}

void WriteLists(Session& s, const Lists& lists) {
  for (int n = 1; n <= 3; ++n) s.WriteFile(ListFile(n), lists[n - 1]);
}

const std::vector<std::string> kSortAllLists = {"1", "6", "2", ENTER};

TEST(ListUndo, TheSortOfAllListsIsUndoneAsOneSave) {
  const Lists before = {UnsortedTickerList(1), UnsortedTickerList(2), UnsortedTickerList(3)};
  Session s;
  WriteLists(s, before);
  s.Keys(kSortAllLists);
  s.Run();
  const Lists sorted = ReadLists(s);
  for (int n = 0; n < 3; ++n) ASSERT_NE(sorted[n], before[n]);

  // Undoing any one of its lists undoes all three.
  CommandRunResult undo = Tarvex(s, {"undo", "--list", "2"});
  EXPECT_EQ(undo.exitCode, 0) << undo.err;
  EXPECT_EQ(ReadLists(s), before);
  for (int n = 1; n <= 3; ++n)
    EXPECT_NE(undo.out.find(ListFile(n) + " put back"), std::string::npos);
  CommandRunResult redo = Tarvex(s, {"undo", "--list", "3"});
  EXPECT_EQ(redo.exitCode, 0) << redo.err;
  EXPECT_EQ(ReadLists(s), sorted);

  // List 2 saved on its own since: the sort can no longer be undone list by
  // list, and nothing changes; list 2's own last save still can be.
  s.WriteFile("old2.LIS", before[1]);
  ASSERT_EQ(Tarvex(s, {"restore", "--list", "2", (s.dir / "old2.LIS").string()}).exitCode, 0);
  const std::string list2 = s.ReadFile(ListFile(2));
  ASSERT_NE(list2, sorted[1]);
  CommandRunResult refused = Tarvex(s, {"undo", "--list", "1"});
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_NE(refused.err.find("DATA2.LIS was saved again since"), std::string::npos) << refused.err;
  EXPECT_EQ(s.ReadFile(ListFile(1)), sorted[0]);
  EXPECT_EQ(s.ReadFile(ListFile(2)), list2);
  CommandRunResult alone = Tarvex(s, {"undo", "--list", "2"});
  EXPECT_EQ(alone.exitCode, 0) << alone.err;
  EXPECT_EQ(ReadLists(s), sorted);
}

TEST(ListUndo, RestorePutsABackupBackAndUndoTakesTheRestoreBack) {
  Session s;
  const std::string first = SavedListText(3, 4, 1);
  s.WriteFile("DATA1.LIS", first);
  {
    ScopedBackupDay day("2026-12-20");
    s.Keys({"1"});
    s.Keys(EpsEntry("42"));
    s.Run();
  }
  const std::string later = s.ReadFile("DATA1.LIS");
  ASSERT_EQ(s.ReadFile("backups/DATA1-2026-12-20.LIS"), first);

  CommandRunResult restore = Tarvex(s, {"restore", "--list", "1", "DATA1-2026-12-20.LIS"});
  EXPECT_EQ(restore.exitCode, 0) << restore.err;
  EXPECT_EQ(s.ReadFile("DATA1.LIS"), first);
  EXPECT_NE(restore.out.find("DATA1.LIS restored from "), std::string::npos) << restore.out;
  CommandRunResult undo = Tarvex(s, {"undo"});
  EXPECT_EQ(undo.exitCode, 0) << undo.err;
  EXPECT_EQ(s.ReadFile("DATA1.LIS"), later);

  // A file that is not there, or is no list, is refused; nothing changes.
  s.WriteFile("notes.txt", "not a list");
  for (const std::string& file :
       std::vector<std::string>{"missing.LIS", (s.dir / "notes.txt").string()}) {
    CommandRunResult refused = Tarvex(s, {"restore", "--list", "1", file});
    EXPECT_EQ(refused.exitCode, 2) << file;
    EXPECT_FALSE(refused.err.empty());
    EXPECT_EQ(s.ReadFile("DATA1.LIS"), later);
  }
  // --list is required.
  EXPECT_EQ(Tarvex(s, {"restore", "DATA1-2026-12-20.LIS"}).exitCode, 2);
}

TEST(ListUndo, BackupsListsEachBackupWithWhatItHolds) {
  Session s;
  s.WriteFile("DATA1.LIS", SavedListText(3, 4, 1).substr(0, 200));  // damaged
  {
    ScopedBackupDay day("2026-12-20");
    s.Run({"1"});
    s.rs->list = StockList{};
    FillRichList(s.rs->list, 2, 5, 3);
    s.rs->list.CurrentList = 1;
    EXPECT_THROW(WriteList(*s.rs), ToMainMenu);
    s.rs->list.EpsRank[1] = 7;
    EXPECT_THROW(WriteList(*s.rs), ToMainMenu);
  }
  s.WriteFile("backups/NOTES.TXT", "mine");
  CommandRunResult all = Tarvex(s, {"backups"});
  EXPECT_EQ(all.exitCode, 0) << all.err;
  const std::vector<std::string> lines = {
      "backups/DATA1-2026-12-20.LIS                 daily    does not load: Input past end\n",
      "backups/DATA1-damaged-2026-12-20-120000.LIS  damaged  does not load: Input past end\n",
      "backups/DATA1-last.LIS                       undo     2 stocks, 5 periods, the last 1987-03-09\n",
  };
  std::size_t at = 0;
  for (const std::string& line : lines) {
    const std::size_t found = all.out.find(line, at);
    EXPECT_NE(found, std::string::npos) << line << "\n" << all.out;
    if (found != std::string::npos) at = found;
  }
  EXPECT_EQ(all.out.find("NOTES"), std::string::npos);
  CommandRunResult list2 = Tarvex(s, {"backups", "--list", "2"});
  EXPECT_EQ(list2.exitCode, 0);
  EXPECT_EQ(list2.out, "No backups of list 2 in " + (s.dir / "backups").string() + "\n");
}

}  // namespace
}  // namespace tarvex
