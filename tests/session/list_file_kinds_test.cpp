// What a list file is on the disk stays as it was through a save (its
// permissions, owner, a symbolic link), a file the user may not write is
// not replaced, and a list file that is no regular file or no sane size
// fails the load at once with the load's notice.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "devices/file_ops.h"
#include "support/load_back.h"
#include "support/screen_picture.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;
namespace fs = std::filesystem;

// Menu 9 for a list of three stocks: stock 1 gets EPS rank 42, then the save.
const std::vector<std::string> kEpsEntry = {"9", "42", ENTER, ENTER, ENTER, ENTER, ENTER, ENTER};

mode_t ModeOf(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

TEST(ListFileKinds, ASaveKeepsThePermissionBits) {
  for (mode_t mode : {0600, 0640, 0664, 0606}) {
    SCOPED_TRACE(mode);
    Session s;
    s.WriteFile("DATA1.LIS", SavedListText(3, 4, 1));
    ASSERT_EQ(::chmod((s.dir / "DATA1.LIS").c_str(), mode), 0);
    s.Keys({"1"});
    s.Keys(kEpsEntry);
    EXPECT_FALSE(s.Run());
    EXPECT_EQ(LoadedList(s.ReadFile("DATA1.LIS")).EpsRank[1], 42);
    EXPECT_EQ(ModeOf(s.dir / "DATA1.LIS"), mode);
  }
}

TEST(ListFileKinds, ASaveKeepsTheOwnerAndGroupWhereItMay) {
  // Only a privileged process may give a file away; otherwise the owner
  // is the user's anyway.
  Session s;
  s.WriteFile("DATA1.LIS", SavedListText(3, 4, 1));
  const fs::path file = s.dir / "DATA1.LIS";
  const bool privileged = ::geteuid() == 0;
  if (privileged) {
    ASSERT_EQ(::chown(file.c_str(), 1234, 5678), 0);
  }
  struct stat before {};
  ASSERT_EQ(::stat(file.c_str(), &before), 0);
  s.Keys({"1"});
  s.Keys(kEpsEntry);
  EXPECT_FALSE(s.Run());
  struct stat after {};
  ASSERT_EQ(::stat(file.c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino);  // replaced, not written in place
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
}

TEST(ListFileKinds, ALinkIsSavedThroughToItsTarget) {
  for (const char* target : {"lists/REAL1.LIS", "REAL1.LIS"}) {
    SCOPED_TRACE(target);
    Session s;
    fs::create_directories((s.dir / target).parent_path());
    s.WriteFile(target, SavedListText(3, 4, 1));
    // A relative link, as a user would make it.
    fs::create_symlink(target, s.dir / "DATA1.LIS");
    s.Keys({"1"});
    s.Keys(kEpsEntry);
    EXPECT_FALSE(s.Run());
    EXPECT_TRUE(fs::is_symlink(s.dir / "DATA1.LIS"));
    EXPECT_EQ(fs::read_symlink(s.dir / "DATA1.LIS"), target);
    EXPECT_EQ(LoadedList(s.ReadFile(target)).EpsRank[1], 42);
    EXPECT_TRUE(s.TempFiles().empty());
    EXPECT_TRUE(s.TempFiles(fs::path(target).parent_path().string()).empty());
  }
}

TEST(ListFileKinds, AFileTheUserMayNotWriteIsNotReplaced) {
  Session s;
  s.backend.keepPauseScreens = true;
  const std::string file = SavedListText(3, 4, 1);
  s.WriteFile("DATA1.LIS", file);
  ASSERT_EQ(::chmod((s.dir / "DATA1.LIS").c_str(), 0444), 0);
  s.Keys({"1"});
  s.Keys(kEpsEntry);
  EXPECT_FALSE(s.Run());
  bool told = false;
  for (const ScreenModel& screen : s.backend.pauseScreens) {
    told = told || screen.RowText(24).rfind("LIST NOT SAVED: PERMISSION DENIED", 0) == 0;
  }
  EXPECT_TRUE(told);
  EXPECT_EQ(s.ReadFile("DATA1.LIS"), file);
  EXPECT_EQ(ModeOf(s.dir / "DATA1.LIS"), 0444u);
  EXPECT_EQ(s.rs->list.EpsRank[1], 42);  // kept for another try
  EXPECT_TRUE(s.TempFiles().empty());
}

// A list file that is no list file: the load ends at once with "NO STOCKS
// IN LIST" and the main menu.
TEST(ListFileKinds, FilesThatAreNoListsFailTheLoadAtOnce) {
  struct Case {
    const char* what;
    std::function<void(Session&)> make;
  };
  const std::string good = SavedListText(3, 4, 1);
  const Case cases[] = {
      {"a pipe nobody writes",
       [](Session& s) { ASSERT_EQ(::mkfifo((s.dir / "DATA1.LIS").c_str(), 0644), 0); }},
      {"a link to /dev/zero",
       [](Session& s) { fs::create_symlink("/dev/zero", s.dir / "DATA1.LIS"); }},
      {"a folder", [](Session& s) { fs::create_directory(s.dir / "DATA1.LIS"); }},
      {"a name of 256 characters",
       [&good](Session& s) {
         std::string bytes = good;
         bytes.replace(bytes.find("STOCK 2-AB"), 10, std::string(256, 'N'));  // stock 1
         s.WriteFile("DATA1.LIS", bytes);
       }},
      {"a file over 1 MB",
       [&good](Session& s) { s.WriteFile("DATA1.LIS", std::string(1 << 20, ' ') + good); }},
      // Counts that are no numbers read as 0 and would give an empty list.
      {"a header of nan nan",
       [&good](Session& s) {
         s.WriteFile("DATA1.LIS", "++\r\nnan nan\r\n" + good.substr(good.find("STOCK")));
       }},
      {"a header of bytes that are no text",
       [&good](Session& s) {
         s.WriteFile("DATA1.LIS",
                     "++\r\n\x8f\x13\xe2;\xa7q 7\xc3(\r\n" + good.substr(good.find("STOCK")));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    c.make(s);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(s.Run({"1"}));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(s.Text(12, 23, 18), "[TARVEX MAIN MENU]");
    EXPECT_EQ(s.backend.bells, 1);  // the notice
    for (const std::string& name : s.rs->list.StockNames) EXPECT_LE(name.size(), 255u);
  }
}

TEST(ListFileKinds, TheLongestItemsThatFitStillLoadAndLeaveTheMenuWhole) {
  // A name of 255 characters (a hand-made file) and blanks up to 1 MB in
  // front of the marker still load; the overview may wrap, the menu stands.
  std::string bytes = SavedListText(3, 4, 1);
  bytes.replace(bytes.find("STOCK 2-AB"), 10, std::string(255, 'N'));
  bytes = std::string((1 << 20) - bytes.size(), ' ') + bytes;
  Session s;
  s.WriteFile("DATA1.LIS", bytes);
  EXPECT_FALSE(s.Run({"1"}));
  EXPECT_EQ(s.backend.bells, 0);
  EXPECT_EQ(s.rs->list.StockNames[1], std::string(255, 'N'));
  EXPECT_TRUE(ScreenShows(s, 12, 24, R"(
     9               ╔[TARVEX MAIN MENU]═══════════════════╗
     10              ║  0 - UPDATE MARKET INDICATORS       ║
                     ║  1 - ADD,DELETE-EDIT MENU           ║
                     ║  2 - UPDATE STOCK PRICES            ║
                     ║  3 - GRAPH STOCK PERFORMANCE        ║
                     ║  4 - HIGH - LOW - LAST              ║
                     ║  5 - BUY/SELL ANALYSIS              ║
                     ║  6 - SORT STOCKS                    ║
                     ║  7 - PRINT PRICE HISTORY            ║
                     ║  8 - SWITCH/PRINT STOCK LIST        ║
                     ║  9 - ENTER/UPDATE EPS & TIMELINESS  ║
                     ╚═════════════════════════════════════╝
                        ENTER CHOICE (<ESCAPE> TO EXIT):
)"));
}

// The folder is synced after the rename, so that the new name is durable.
TEST(ListFileKinds, TheFolderIsSyncedAfterTheRename) {
  struct Recording : FileOps {
    std::vector<std::string> log;
    int Rename(const char* from, const char* to) override {
      log.push_back("rename");
      return FileOps::Rename(from, to);
    }
    int SyncDirectory(const char* path) override {
      log.push_back(std::string("sync ") + path);
      return FileOps::SyncDirectory(path);
    }
  } ops;
  Session s;
  s.WriteFile("DATA1.LIS", SavedListText(3, 4, 1));
  ScopedFileOps scope(ops);
  s.Keys({"1"});
  s.Keys(kEpsEntry);
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(ops.log, (std::vector<std::string>{"rename", "sync " + s.dir.string()}));
}

}  // namespace
}  // namespace tarvex
