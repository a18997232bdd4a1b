// A save of all three lists killed at any step of putting its files in
// place: the next start finds the leftovers and brings the lists back to
// one consistent state (all as before the save, or all saved when the
// save had got that far), with no temporary or backup file left and a
// notice before the title when lists were put back.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "devices/file_ops.h"
#include "store/interrupted_save.h"
#include "support/killing_ops.h"
#include "support/load_back.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;
namespace fs = std::filesystem;

// List n with its names in reverse order, so that the sort changes it; the
// three lists share their periods, so they are sorted together.
std::string UnsortedList(int n) {
  Session s;
  StockList& sl = s.rs->list;
  FillRichList(sl, 3, 4, 0);
  for (int i = 1; i <= 3; ++i)
    sl.StockNames[i] = std::string(1, static_cast<char>('D' - i)) + std::to_string(n);
  sl.CurrentList = n;
  sl.AllListsMode = true;
  WriteList(*s.rs);
  return s.ReadFile(ListFileName(n));
}

using Lists = std::array<std::string, 3>;

Lists ReadLists(const Session& s) {
  Lists lists;
  for (int n = 1; n <= 3; ++n) lists[n - 1] = s.ReadFile(ListFileName(n));
  return lists;
}

void WriteLists(Session& s, const Lists& lists) {
  for (int n = 1; n <= 3; ++n) s.WriteFile(ListFileName(n), lists[n - 1]);
}

std::set<std::string> FilesIn(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename() != "backups") names.insert(entry.path().filename().string());
  }
  return names;
}

const std::vector<std::string> kSortAllLists = {"1", "6", "2", ENTER};

TEST(InterruptedSave, AKillAtAnyStepOfTheSortOfAllListsIsPutRightAtTheNextStart) {
  Lists before;
  for (int n = 1; n <= 3; ++n) before[n - 1] = UnsortedList(n);

  // The save without a kill: its steps, and the lists it leaves.
  KillingOps counting;
  Lists sorted;
  {
    Session s;
    WriteLists(s, before);
    ScopedFileOps scope(counting);
    s.Keys(kSortAllLists);
    EXPECT_FALSE(s.Run());
    sorted = ReadLists(s);
  }
  const int steps = counting.calls;
  ASSERT_GT(steps, 10);
  for (int n = 0; n < 3; ++n) ASSERT_NE(sorted[n], before[n]);

  std::set<std::string> leftoverKinds;
  int putBack = 0;
  for (int k = 1; k <= steps; ++k) {
    SCOPED_TRACE("killed at step " + std::to_string(k));
    Session s;
    WriteLists(s, before);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      KillingOps ops;
      ops.killAt = k;
      ScopedFileOps scope(ops);
      s.Keys(kSortAllLists);
      s.Run();
      ::_exit(1);  // not reached: the kill comes first
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save ended before the kill";
    for (const std::string& name : FilesIn(s.dir)) {
      if (name.find(".LIS.") != std::string::npos)
        leftoverKinds.insert(name.ends_with(".tmp") ? "tmp" : name.substr(name.find(".LIS.") + 5));
    }

    const SaveRecovery recovery = RecoverInterruptedSave(s.dir);
    if (recovery == SaveRecovery::PutBack) ++putBack;
    EXPECT_EQ(FilesIn(s.dir), (std::set<std::string>{"DATA1.LIS", "DATA2.LIS", "DATA3.LIS"}));
    const Lists after = ReadLists(s);
    EXPECT_TRUE(after == before || after == sorted) << "some lists sorted, some not";
    if (recovery == SaveRecovery::PutBack) {
      EXPECT_EQ(after, before);
    }
    // Each file loads as a whole list (LoadedList fails on a notice).
    for (int n = 1; n <= 3; ++n) LoadedList(after[n - 1], n);
  }
  // The kills met every kind of leftover, and some lists had to be put back.
  EXPECT_EQ(leftoverKinds, (std::set<std::string>{"tmp", "bak"}));
  EXPECT_GT(putBack, 0);
}

// Runs `work` in a child process under KillingOps that ends it at its
// `killAt`-th file operation; true when it was ended there, false when the
// work was done first.
template <class Work>
bool KilledAt(int killAt, Work work) {
  const pid_t child = ::fork();
  if (child == 0) {
    KillingOps ops;
    ops.killAt = killAt;
    ScopedFileOps scope(ops);
    work();
    ::_exit(1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(InterruptedSave, ARepairKilledAtAnyStepIsFinishedByTheNextStart) {
  Lists before;
  for (int n = 1; n <= 3; ++n) before[n - 1] = UnsortedList(n);
  auto killedSave = [&](int k) {
    auto s = std::make_unique<Session>();
    WriteLists(*s, before);
    EXPECT_TRUE(KilledAt(k, [&] {
      s->Keys(kSortAllLists);
      s->Run();
    }));
    return s;
  };
  // The steps of the save without a kill.
  KillingOps saveSteps;
  {
    Session s;
    WriteLists(s, before);
    ScopedFileOps scope(saveSteps);
    s.Keys(kSortAllLists);
    s.Run();
  }
  int repairsCut = 0;
  int putBackCut = 0;
  for (int k = 1; k <= saveSteps.calls; ++k) {
    // The repair of what this kill of the save leaves, uncut.
    Lists expected;
    SaveRecovery uncut;
    {
      auto s = killedSave(k);
      KillingOps counting;
      {
        ScopedFileOps scope(counting);
        uncut = RecoverInterruptedSave(s->dir);
      }
      expected = ReadLists(*s);
      if (uncut == SaveRecovery::Nothing) continue;
      // Now the same repair killed at each of its steps, then the next
      // start's repair.
      for (int j = 1; j <= counting.calls; ++j) {
        SCOPED_TRACE("save killed at step " + std::to_string(k) + ", repair at step " +
                     std::to_string(j));
        auto cut = killedSave(k);
        ASSERT_TRUE(KilledAt(j, [&] { RecoverInterruptedSave(cut->dir); }));
        ++repairsCut;
        if (uncut == SaveRecovery::PutBack) ++putBackCut;
        RecoverInterruptedSave(cut->dir);
        EXPECT_EQ(ReadLists(*cut), expected);
        EXPECT_EQ(FilesIn(cut->dir),
                  (std::set<std::string>{"DATA1.LIS", "DATA2.LIS", "DATA3.LIS"}));
      }
    }
  }
  EXPECT_GT(putBackCut, 10);
  EXPECT_GT(repairsCut, putBackCut);
}

TEST(InterruptedSave, TheStartUpPutsTheListsBackAndSaysSoBeforeTheTitle) {
  Lists before;
  for (int n = 1; n <= 3; ++n) before[n - 1] = UnsortedList(n);
  Session s;
  s.backend.keepPauseScreens = true;
  // As a kill between the renames leaves them: list 1 sorted and its old
  // file kept as the backup, lists 2 and 3 old with their new files beside.
  s.WriteFile("DATA1.LIS", "new content");
  s.WriteFile("DATA1.LIS.bak", before[0]);
  for (int n = 2; n <= 3; ++n) {
    const std::string name = ListFileName(n);
    s.WriteFile(name, before[n - 1]);
    fs::create_hard_link(s.dir / name, s.dir / (name + ".bak"));
    s.WriteFile(name + ".tmp", "new content");
  }
  EXPECT_FALSE(s.Run({"1"}));
  ASSERT_GE(s.backend.pauses.size(), 2u);
  EXPECT_EQ(s.backend.pauses[0], 1500);  // the notice, then the title's pause
  EXPECT_EQ(s.backend.pauses[1], 3000);
  std::string row = s.backend.pauseScreens[0].RowText(24);
  row.erase(row.find_last_not_of(' ') + 1);
  EXPECT_EQ(row, "AN INTERRUPTED SAVE WAS UNDONE - THE LISTS ARE AS BEFORE IT");
  EXPECT_EQ(ReadLists(s), before);
  EXPECT_EQ(FilesIn(s.dir), (std::set<std::string>{"DATA1.LIS", "DATA2.LIS", "DATA3.LIS"}));
  EXPECT_EQ(s.rs->list.StockNames[1], "C1");  // list 1 as it was, loaded
}

TEST(InterruptedSave, LeftoverTemporaryFilesAreRemovedQuietly) {
  // What killed saves and backup copies leave, old names and new; other
  // files that end in .tmp are the user's and stay.
  const std::string list = UnsortedList(1);
  Session s;
  s.WriteFile("DATA1.LIS", list);
  fs::create_directory(s.dir / "backups");
  for (const char* name :
       {"DATA1.LIS.tmp", "DATA1.LIS.x7Qm2aZ0.tmp", "DATA2.LIS.0aZ9bY8c.tmp",
        "DATA1.LIS.bak.k3X9aQ1b.tmp", "backups/DATA1-2026-12-20.LIS.p0o9i8u7.tmp",
        "backups/DATA3-2026-12-21.LIS.tmp", "notes.tmp", "DATA1.LIS.mine.tmp", "backups/mine.tmp",
        "backups/DATA1-2026-12-19.LIS"}) {
    s.WriteFile(name, "half a save");
  }
  EXPECT_FALSE(s.Run({"1"}));
  EXPECT_EQ(s.backend.pauses.front(), 3000);  // no notice before the title
  EXPECT_EQ(s.ReadFile("DATA1.LIS"), list);
  EXPECT_EQ(FilesIn(s.dir),
            (std::set<std::string>{"DATA1.LIS", "notes.tmp", "DATA1.LIS.mine.tmp"}));
  std::set<std::string> backups;
  for (const auto& entry : fs::directory_iterator(s.dir / "backups"))
    backups.insert(entry.path().filename().string());
  EXPECT_EQ(backups, (std::set<std::string>{"mine.tmp", "DATA1-2026-12-19.LIS"}));
}

}  // namespace
}  // namespace tarvex
