// One TARVEX at a time in a data folder, as the commands meet it: while the
// folder is held, import, undo and restore refuse at once with exit status
// 2 and the line naming the holder (nothing written), or wait with --wait
// until it is free; export goes on. And a save of all lists killed between
// its renames is put right by the next command before it reads or writes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "devices/file_ops.h"
#include "store/folder_lock.h"
#include "store/save_leftovers.h"
#include "support/command_run.h"
#include "support/killing_ops.h"
#include "support/load_back.h"
#include "support/session.h"
#include "support/sortable_lists.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;
namespace fs = std::filesystem;

// Runs one command on the session's folder by putting -C and that folder ahead of the command's
// own words. args is a copy, so the caller's vector stays as it was.
CommandRunResult Tarvex(const Session& s, std::vector<std::string> args) {
  args.insert(args.begin(), {"-C", s.dir.string()});
  return RunArgs(args, s.dir);
}

// Element 2 is the file name, which the tests replace with the full path in their session's
// folder. New options therefore go at the end, or in after that replacement.
const std::vector<std::string> kImport = {"import", "--file", "closes.csv", "--date", "2026-12-18"};

struct HeldFolder : ::testing::Test {
  Session s;
  std::string list1;
  void SetUp() override {
    list1 = UnsortedTickerList(1);
    s.WriteFile("DATA1.LIS", list1);
    s.WriteFile("closes.csv", TickerCloses());
  }
  // The process number is this test's own, because the test itself takes the lock. The words in
  // brackets must match the label given to FolderLock::Take.
  std::string Holder() const {
    return "tarvex: the data folder " + s.dir.string() + " is in use by TARVEX process " +
           std::to_string(::getpid()) + " (the screen program)\n";
  }
};

TEST_F(HeldFolder, WritingCommandsRefuseAtOnceAndReadingOnesGoOn) {
  FolderLock held = FolderLock::Take(s.dir, "the screen program");
  std::vector<std::string> closes = kImport;
  closes[2] = (s.dir / "closes.csv").string();
  s.WriteFile("other.LIS", UnsortedTickerList(2));
  for (const std::vector<std::string>& args :
       {closes, std::vector<std::string>{"undo"},
        std::vector<std::string>{"restore", "--list", "1", (s.dir / "other.LIS").string()},
        std::vector<std::string>{"indicators", "--index", "4800", "--put-call", "1", "--pe", "18",
                                 "--prime", "8", "--discount", "5.85", "--tbill", "6", "--muni",
                                 "8"}}) {
    SCOPED_TRACE(args[0]);
    const CommandRunResult r = Tarvex(s, args);
    EXPECT_EQ(r.exitCode, 2);
    // The exact line matters: undo also ends with status 2 when there is nothing to undo, so the
    // status alone would not show that the lock refused it.
    EXPECT_EQ(r.err, Holder());
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(s.ReadFile("DATA1.LIS"), list1);
    EXPECT_FALSE(s.FileExists("backups"));
  }
  // The folder is still held here, so both of these commands must succeed beside the holder.
  const CommandRunResult exported = Tarvex(s, {"export"});
  EXPECT_EQ(exported.exitCode, 0) << exported.err;
  EXPECT_NE(exported.out.find("Co C1"), std::string::npos);
  EXPECT_EQ(Tarvex(s, {"backups"}).exitCode, 0);

  // Once the holder has ended, the import goes through.
  held.Release();
  const CommandRunResult r = Tarvex(s, closes);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(LoadedList(s.ReadFile("DATA1.LIS")).PeriodCount, 5);
}

TEST_F(HeldFolder, WaitWaitsForTheHolderToEndThenImports) {
  std::vector<std::string> args = kImport;
  args[2] = (s.dir / "closes.csv").string();
  args.insert(args.end(), {"--wait", "30"});
  FolderLock held = FolderLock::Take(s.dir, "the screen program");
  std::atomic<bool> released{false};
  std::thread holder([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    released = true;
    held.Release();
  });
  const CommandRunResult r = Tarvex(s, args);
  // The thread uses held and released by reference, so it must end before they go out of scope. A
  // std::thread destroyed while still joinable would also end the whole test program.
  holder.join();
  EXPECT_TRUE(released.load()) << "the import did not wait for the holder";
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(LoadedList(s.ReadFile("DATA1.LIS")).PeriodCount, 5);
}

TEST_F(HeldFolder, AWaitThatRunsOutRefusesWithTheSameLine) {
  std::vector<std::string> args = kImport;
  args[2] = (s.dir / "closes.csv").string();
  args.insert(args.end(), {"--wait", "0.2"});
  // Nothing releases the folder while the command runs, so the wait can only run out.
  FolderLock held = FolderLock::Take(s.dir, "the screen program");
  const CommandRunResult r = Tarvex(s, args);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err, Holder());
  EXPECT_EQ(s.ReadFile("DATA1.LIS"), list1);
}

// The counting run and the killed runs type these same keys, so that step k means the same file
// operation in both.
const std::vector<std::string> kSortAllLists = {"1", "6", "2", ENTER};

// The names of stocks an export shows (its third column).
std::multiset<std::string> ExportedNames(const std::string& csv) {
  // A multiset, so a name's count is its number of rows, which the export gives per priced period.
  std::multiset<std::string> names;
  std::istringstream lines(csv);
  std::string line;
  std::getline(lines, line);  // the header
  while (std::getline(lines, line)) {
    // The name lies between the second and third commas: in "1,2,Co C1,C1" a is 1, the second
    // comma is at 3 and b is 9, so five characters from 4 are taken. A name with a comma of its
    // own would be cut short.
    const std::size_t a = line.find(',');
    const std::size_t b = line.find(',', line.find(',', a + 1) + 1);
    names.insert(line.substr(line.find(',', a + 1) + 1, b - line.find(',', a + 1) - 1));
  }
  return names;
}

TEST(InterruptedSaveBeforeCommands, EveryCommandPutsAKilledSortRightBeforeItReadsOrWrites) {
  std::array<std::string, 3> before;
  for (int n = 1; n <= 3; ++n) before[n - 1] = UnsortedTickerList(n);
  // No killAt is set here: this run goes to its end and only counts the file operations, which
  // gives the range of steps to kill at.
  KillingOps counting;
  {
    Session s;
    for (int n = 1; n <= 3; ++n) s.WriteFile(ListFileName(n), before[n - 1]);
    ScopedFileOps scope(counting);
    s.Keys(kSortAllLists);
    s.Run();
  }
  const int steps = counting.calls;
  // With too few counted steps the loop below would check little or nothing and still pass.
  ASSERT_GT(steps, 10);
  int putBack = 0;
  for (int k = 1; k <= steps; ++k) {
    for (const bool importFirst : {true, false}) {
      SCOPED_TRACE("killed at step " + std::to_string(k) +
                   (importFirst ? ", import first" : ", export first"));
      Session s;
      for (int n = 1; n <= 3; ++n) s.WriteFile(ListFileName(n), before[n - 1]);
      s.WriteFile("closes.csv", TickerCloses());
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      // The child sorts in the folder the parent goes on to examine. _exit runs no destructors, so
      // the child's copy of the Session cleans nothing up.
      if (child == 0) {
        KillingOps ops;
        ops.killAt = k;
        ScopedFileOps scope(ops);
        s.Keys(kSortAllLists);
        s.Run();
        ::_exit(1);
      }
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      // Status 0 stands for a kill at step k. A child that got through the whole run leaves by
      // _exit(1) and fails here.
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      // Must be noted before the first command, which clears the leftovers; it is compared below
      // with whether that command reported anything.
      const bool leftovers = SaveLeftoversPresent(s.dir);

      // The path is set while it is still element 2; inserting --list and its number then moves it
      // to element 4.
      std::vector<std::string> import = kImport;
      import[2] = (s.dir / "closes.csv").string();
      import.insert(import.begin() + 1, {"--list", "1"});
      CommandRunResult first =
          importFirst ? Tarvex(s, import) : Tarvex(s, {"export", "--list", "1"});
      EXPECT_EQ(first.exitCode, 0) << first.err;
      if (first.err.find("an interrupted save of several lists was undone") != std::string::npos) {
        ++putBack;
      }
      EXPECT_EQ(leftovers, !first.err.empty()) << first.err;
      EXPECT_FALSE(SaveLeftoversPresent(s.dir));
      if (importFirst) {
        EXPECT_NE(first.out.find("saved to DATA1.LIS"), std::string::npos) << first.out;
      }
      // No stock in two lists, and the import still there at the next start.
      const CommandRunResult one = Tarvex(s, {"export", "--list", "1"});
      const CommandRunResult two = Tarvex(s, {"export", "--list", "2"});
      // The first command has already done the recovery, so later ones have nothing to report.
      EXPECT_EQ(one.err + two.err, "");
      for (const std::string& name : ExportedNames(two.out)) {
        EXPECT_EQ(ExportedNames(one.out).count(name), 0u) << name << " in lists 1 and 2";
      }
      const LeftoversRecovered again = RecoverSaveLeftovers(s.dir);
      EXPECT_EQ(again.lists, SaveRecovery::Nothing);
      EXPECT_FALSE(again.lastCopies);
      if (importFirst) {
        // A row per stock and priced period: the new week is there.
        const std::multiset<std::string> names = ExportedNames(one.out);
        ASSERT_FALSE(names.empty());
        EXPECT_EQ(names.count(*names.begin()), 5u);
        EXPECT_EQ(LoadedList(s.ReadFile("DATA1.LIS")).PeriodCount, 5);
      }
    }
  }
  // At least one kill must have led to an undone save, or the search for that message would never
  // have matched anything.
  EXPECT_GT(putBack, 0);
}

TEST(InterruptedSaveBeforeCommands, AfterAKilledSortUndoTakesBackWhatTheListsHold) {
  std::array<std::string, 3> before;
  for (int n = 1; n <= 3; ++n) before[n - 1] = UnsortedTickerList(n);
  // Reads the three lists as one value, so a mix of old and sorted files equals neither before nor
  // sorted.
  auto lists = [](const Session& s) {
    return std::array<std::string, 3>{s.ReadFile("DATA1.LIS"), s.ReadFile("DATA2.LIS"),
                                      s.ReadFile("DATA3.LIS")};
  };
  KillingOps counting;
  std::array<std::string, 3> sorted;
  {
    Session s;
    for (int n = 1; n <= 3; ++n) s.WriteFile(ListFileName(n), before[n - 1]);
    ScopedFileOps scope(counting);
    s.Keys(kSortAllLists);
    s.Run();
    sorted = lists(s);
  }
  for (int k = 1; k <= counting.calls; ++k) {
    SCOPED_TRACE("killed at step " + std::to_string(k));
    Session s;
    for (int n = 1; n <= 3; ++n) s.WriteFile(ListFileName(n), before[n - 1]);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      KillingOps ops;
      ops.killAt = k;
      ScopedFileOps scope(ops);
      s.Keys(kSortAllLists);
      s.Run();
      ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Called directly rather than through a command, so the test can see which state the recovery
    // settled on before undo changes it.
    RecoverSaveLeftovers(s.dir);
    const bool wasSaved = lists(s) == sorted;
    EXPECT_TRUE(wasSaved || lists(s) == before);
    const CommandRunResult undo = Tarvex(s, {"undo", "--list", "3"});
    // Saved: undo takes all three lists back. Not saved: nothing to undo.
    EXPECT_EQ(undo.exitCode, wasSaved ? 0 : 2) << undo.err;
    // Holds either way: a finished sort has been undone in all three lists, though only list 3 was
    // named, and an unfinished one had already been put back.
    EXPECT_EQ(lists(s), before);
  }
}

}  // namespace
}  // namespace tarvex
