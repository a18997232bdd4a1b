// A save the system refuses (a full disk, no free inodes, a read-only file
// system, a file size limit)
// says so on row 24 with the system's reason, leaves the old file whole and
// keeps the changes in the store, so that the exit asks about them. (The
// save after an import is told too; save_fault_test walks it.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>

#include "devices/file_ops.h"
#include "devices/text_file.h"
#include "support/load_back.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;

// Fails every call of one kind with one error number.
class RefusingOps : public FileOps {
 public:
  enum class Step { Open, Write, Fsync, Rename };
  RefusingOps(Step step, int error) : step_(step), error_(error) {}

  int Open(const char* path, int flags, mode_t mode) override {
    if (step_ == Step::Open) return Refuse();
    return FileOps::Open(path, flags, mode);
  }
  ssize_t Write(int fd, const void* data, std::size_t size) override {
    if (step_ == Step::Write) return Refuse();
    return FileOps::Write(fd, data, size);
  }
  int Fsync(int fd) override {
    if (step_ == Step::Fsync) return Refuse();
    return FileOps::Fsync(fd);
  }
  int Rename(const char* from, const char* to) override {
    if (step_ == Step::Rename) return Refuse();
    return FileOps::Rename(from, to);
  }

 private:
  int Refuse() {
    errno = error_;
    return -1;
  }
  Step step_;
  int error_;
};

// The keys of an EPS entry that gives stock 1 the rank 42 in a list of
// three stocks, ending in the save.
void EnterEpsOfFirstStock(Session& s) {
  s.Keys({"9", "42", ENTER, ENTER, ENTER, ENTER, ENTER, ENTER});
}

// The screen shown at the first pause whose row 24 begins with `text`.
std::string Row24AtPause(const Session& s, const std::string& text) {
  (void)s;
  for (const ScreenModel& screen : s.backend.pauseScreens) {
    const std::string row = screen.RowText(24);
    if (row.rfind(text, 0) == 0) {
      std::string trimmed = row;
      while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
      return trimmed;
    }
  }
  return "";
}

TEST(FailedSave, TellsTheReasonAndKeepsTheOldFileAndTheChanges) {
  struct Case {
    const char* what;
    RefusingOps::Step step;
    int error;
    const char* shown;
  };
  const Case cases[] = {
      {"full disk", RefusingOps::Step::Write, ENOSPC, "LIST NOT SAVED: NO SPACE LEFT ON DEVICE"},
      {"no free inodes", RefusingOps::Step::Open, ENOSPC,
       "LIST NOT SAVED: NO SPACE LEFT ON DEVICE"},
      {"quota", RefusingOps::Step::Write, EDQUOT, "LIST NOT SAVED: DISK QUOTA EXCEEDED"},
      {"file size limit", RefusingOps::Step::Write, EFBIG, "LIST NOT SAVED: FILE TOO LARGE"},
      {"read-only file system", RefusingOps::Step::Open, EROFS,
       "LIST NOT SAVED: READ-ONLY FILE SYSTEM"},
      {"read-only folder", RefusingOps::Step::Open, EACCES, "LIST NOT SAVED: PERMISSION DENIED"},
      {"failing disk", RefusingOps::Step::Fsync, EIO, "LIST NOT SAVED: INPUT/OUTPUT ERROR"},
      {"rename refused", RefusingOps::Step::Rename, EXDEV,
       "LIST NOT SAVED: INVALID CROSS-DEVICE LINK"},
  };
  const std::string file = SavedListText(3, 4, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    s.backend.keepPauseScreens = true;
    s.WriteFile("DATA1.LIS", file);
    RefusingOps ops(c.step, c.error);
    ScopedFileOps scope(ops);
    s.Keys({"1"});
    EnterEpsOfFirstStock(s);
    EXPECT_FALSE(s.Run());
    EXPECT_EQ(Row24AtPause(s, "LIST NOT SAVED"), c.shown);
    // Then the main menu, the old file whole, no temporary left, the change
    // still in the store.
    EXPECT_EQ(s.Text(12, 23, 18), "[TARVEX MAIN MENU]");
    EXPECT_EQ(s.ReadFile("DATA1.LIS"), file);
    EXPECT_TRUE(s.TempFiles().empty());
    EXPECT_EQ(s.rs->list.EpsRank[1], 42);
    EXPECT_TRUE(ListHasUnsavedChanges(*s.rs));
  }
}

TEST(FailedSave, NamesPlantedWhereTheTemporaryFileWentAreNotWrittenThrough) {
  // A folder or a link to another file under the fixed temporary name of
  // earlier versions: the save makes a temporary file of its own, the
  // victim stays as it was (the start-up removes the link itself).
  struct Case {
    const char* what;
    bool link;
  };
  for (const Case& c : {Case{"a folder", false}, Case{"a link to another file", true}}) {
    SCOPED_TRACE(c.what);
    Session s;
    const std::string file = SavedListText(3, 4, 1);
    s.WriteFile("DATA1.LIS", file);
    s.WriteFile("victim", "the victim");
    if (c.link) {
      std::filesystem::create_symlink(s.dir / "victim", s.dir / "DATA1.LIS.tmp");
    } else {
      std::filesystem::create_directory(s.dir / "DATA1.LIS.tmp");
    }
    s.Keys({"1"});
    EnterEpsOfFirstStock(s);
    EXPECT_FALSE(s.Run());
    EXPECT_EQ(LoadedList(s.ReadFile("DATA1.LIS")).EpsRank[1], 42);
    EXPECT_FALSE(std::filesystem::is_symlink(s.dir / "DATA1.LIS"));
    EXPECT_EQ(s.ReadFile("victim"), "the victim");
    EXPECT_EQ(std::filesystem::is_directory(s.dir / "DATA1.LIS.tmp"), !c.link);
    EXPECT_FALSE(std::filesystem::is_symlink(s.dir / "DATA1.LIS.tmp"));
  }
}

TEST(FailedSave, TheSortOfAllListsSaysSoToo) {
  Session s;
  s.backend.keepPauseScreens = true;
  // The same periods in all three lists, so that they are sorted together.
  const std::string files[] = {SavedListText(3, 4, 0, 1), SavedListText(3, 4, 0, 2),
                               SavedListText(3, 4, 0, 3)};
  for (int n = 1; n <= 3; ++n) s.WriteFile(ListFileName(n), files[n - 1]);
  RefusingOps ops(RefusingOps::Step::Write, ENOSPC);
  ScopedFileOps scope(ops);
  s.Run({"1", "6", "2", ENTER});
  EXPECT_EQ(Row24AtPause(s, "LIST NOT SAVED"), "LIST NOT SAVED: NO SPACE LEFT ON DEVICE");
  EXPECT_EQ(s.Text(12, 23, 18), "[TARVEX MAIN MENU]");
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(s.ReadFile(ListFileName(n)), files[n - 1]);
}

}  // namespace
}  // namespace tarvex
