// Files replaced as one unit: nothing is replaced until every file is
// complete, and a failure puts the replaced files back as they were.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>

#include "base/failure.h"
#include "devices/file_group.h"
#include "devices/file_ops.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;

// Makes the n-th rename fail (0: none).
class FailingRename : public FileOps {
 public:
  int failAt = 0;
  int renames = 0;
  int Rename(const char* from, const char* to) override {
    if (++renames == failAt) {
      errno = EIO;
      return -1;
    }
    return FileOps::Rename(from, to);
  }
};

std::set<std::string> FilesIn(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.insert(entry.path().filename().string());
  return names;
}

TEST(FileGroup, NothingIsReplacedUntilCommitAndNothingLeftWithoutIt) {
  Session s;
  s.WriteFile("A.TXT", "old a");
  {
    FileGroupWriter group;
    group.Add(s.dir / "A.TXT").PrintText("new a");
    group.Add(s.dir / "B.TXT").PrintText("new b");
    EXPECT_EQ(s.ReadFile("A.TXT"), "old a");
    EXPECT_FALSE(s.FileExists("B.TXT"));
  }
  // Given up before Commit: the temporaries are gone, the targets untouched.
  EXPECT_EQ(FilesIn(s.dir), std::set<std::string>{"A.TXT"});
  EXPECT_EQ(s.ReadFile("A.TXT"), "old a");

  FileGroupWriter group;
  group.Add(s.dir / "A.TXT").PrintText("new a");
  TextFileWriter& b = group.Add(s.dir / "B.TXT");
  b.PrintText("new b");
  b.EndLine();
  group.Commit();
  EXPECT_EQ(s.ReadFile("A.TXT"), "new a");
  EXPECT_EQ(s.ReadFile("B.TXT"), "new b\r\n");
  EXPECT_EQ(FilesIn(s.dir), (std::set<std::string>{"A.TXT", "B.TXT"}));
  EXPECT_THROW(group.Commit(), RunFailure);
}

TEST(FileGroup, AFailedRenamePutsBackWhatWasReplaced) {
  // The third file cannot be put in place: the first, which had no old
  // file, is removed again; the second gets its old content back.
  Session s;
  s.WriteFile("B.TXT", "old b");
  s.WriteFile("C.TXT", "old c");
  FailingRename ops;
  ops.failAt = 3;
  ScopedFileOps scope(ops);
  FileGroupWriter group;
  group.Add(s.dir / "A.TXT").PrintText("new a");
  group.Add(s.dir / "B.TXT").PrintText("new b");
  group.Add(s.dir / "C.TXT").PrintText("new c");
  EXPECT_THROW(group.Commit(), RunFailure);
  EXPECT_EQ(ops.renames, 4);  // three into place, one back
  EXPECT_EQ(FilesIn(s.dir), (std::set<std::string>{"B.TXT", "C.TXT"}));
  EXPECT_EQ(s.ReadFile("B.TXT"), "old b");
  EXPECT_EQ(s.ReadFile("C.TXT"), "old c");
}

}  // namespace
}  // namespace tarvex
