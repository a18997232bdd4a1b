// The files the commands write (export, chart, print) are put in place
// whole or not at all: a full disk, a device that takes nothing, a file the
// user may not write exit 1 with the system's reason and leave an old file
// as it was; an existing file keeps its mode, a new one gets the umask's,
// a link is followed, a FIFO is written directly.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include "devices/file_ops.h"
#include "support/command_run.h"
#include "support/load_back.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;
namespace fs = std::filesystem;

// Lets `room` bytes be written, then fails every write with ENOSPC: a disk
// that fills up in the middle of the output.
class FullDisk : public FileOps {
 public:
  explicit FullDisk(std::size_t room) : room_(room) {}
  ssize_t Write(int fd, const void* data, std::size_t size) override {
    if (room_ == 0) {
      errno = ENOSPC;
      return -1;
    }
    const std::size_t n = std::min(size, room_);
    room_ -= n;
    return FileOps::Write(fd, data, n);
  }

 private:
  std::size_t room_;
};

std::set<std::string> FilesIn(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir))
    names.insert(entry.path().filename().string());
  return names;
}

unsigned ModeOf(const fs::path& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

// A data folder with a list of 20 stocks and 30 periods and a spool.
void MakeFolder(Session& s) {
  s.WriteFile("DATA1.LIS", SavedListText(20, 30, 1));
  std::string spool;
  for (int i = 0; i < 200; ++i) spool += "LINE " + std::to_string(i) + " OF THE PRINTOUT\r\n";
  s.WriteFile("LPT1.PRN", spool);
}

// Each command, writing to `out`.
struct Output {
  const char* what;
  std::vector<std::string> args;  // before the output's name
  const char* name;               // a name of its kind, in the folder
};

const Output kOutputs[] = {
    {"export", {"export", "-o"}, "old.csv"},
    {"chart png", {"chart", "--stock", "1", "-o"}, "old.png"},
    {"chart svg", {"chart", "--stock", "2", "-o"}, "old.svg"},
    {"chart pdf", {"chart", "--all", "-o"}, "old.pdf"},
    // The whole spool each time: a print renders only what is new otherwise.
    {"print", {"print", "--all", "--pdf"}, "LPT1.pdf"},
};

CommandRunResult RunTo(const Session& s, const Output& o, const fs::path& out) {
  std::vector<std::string> args = {"-C", s.dir.string()};
  args.insert(args.end(), o.args.begin(), o.args.end());
  args.push_back(out.string());
  return RunArgs(args, s.dir);
}

TEST(CommandOutputs, AFullDiskExitsOneAndLeavesTheOldFile) {
  for (const std::size_t room : {std::size_t{0}, std::size_t{100}, std::size_t{5000}}) {
    for (const Output& o : kOutputs) {
      SCOPED_TRACE(std::string(o.what) + ", room for " + std::to_string(room) + " bytes");
      Session s;
      MakeFolder(s);
      s.WriteFile(o.name, "the old file");
      const std::set<std::string> before = FilesIn(s.dir);
      CommandRunResult r;
      {
        FullDisk disk(room);
        ScopedFileOps scope(disk);
        r = RunTo(s, o, s.dir / o.name);
      }
      EXPECT_EQ(r.exitCode, 1);
      EXPECT_EQ(r.err, "tarvex: cannot write " + (s.dir / o.name).string() +
                           ": No space left on device\n");
      EXPECT_EQ(r.out, "");  // no pages or file claimed
      EXPECT_EQ(s.ReadFile(o.name), "the old file");
      EXPECT_EQ(FilesIn(s.dir), before);
    }
  }
}

TEST(CommandOutputs, ADeviceIsWrittenDirectlyAndItsFailureTold) {
  // /dev/full refuses every write; a link named like the output leads to
  // it (a chart's kind comes from the name). /dev/null takes everything.
  for (const Output& o : kOutputs) {
    SCOPED_TRACE(o.what);
    Session s;
    MakeFolder(s);
    fs::create_symlink("/dev/full", s.dir / o.name);
    CommandRunResult r = RunTo(s, o, s.dir / o.name);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err,
              "tarvex: cannot write " + (s.dir / o.name).string() + ": No space left on device\n");
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(fs::is_symlink(s.dir / o.name));
    EXPECT_TRUE(fs::is_character_file("/dev/full"));

    fs::remove(s.dir / o.name);
    fs::create_symlink("/dev/null", s.dir / o.name);
    r = RunTo(s, o, s.dir / o.name);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fs::is_symlink(s.dir / o.name));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    fs::remove(s.dir / o.name);
    fs::remove(s.dir / "LPT1.PRN.mark");  // a print that wrote its pages leaves its mark
    EXPECT_EQ(FilesIn(s.dir), (std::set<std::string>{"DATA1.LIS", "LPT1.PRN"}));
  }
  Session s;
  MakeFolder(s);
  const CommandRunResult r = RunArgs({"-C", s.dir.string(), "print", "--pdf", "/dev/full"}, s.dir);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "tarvex: cannot write /dev/full: No space left on device\n");
}

TEST(CommandOutputs, ModesLinksFifosAndFilesThatMayNotBeWritten) {
  for (const Output& o : kOutputs) {
    SCOPED_TRACE(o.what);
    Session s;
    MakeFolder(s);
    // An existing file keeps its mode; a new one gets the umask's.
    s.WriteFile(o.name, "the old file");
    ASSERT_EQ(::chmod((s.dir / o.name).c_str(), 0604), 0);
    const mode_t umask = ::umask(027);
    CommandRunResult r = RunTo(s, o, s.dir / o.name);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(s.ReadFile(o.name), "the old file");
    EXPECT_EQ(ModeOf(s.dir / o.name), 0604u);
    fs::create_directory(s.dir / "sub");
    r = RunTo(s, o, s.dir / "sub" / o.name);
    ::umask(umask);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ModeOf(s.dir / "sub" / o.name), 0640u);

    // A link is followed: its target is replaced, the link stays.
    const fs::path link = s.dir / ("link" + fs::path(o.name).extension().string());
    fs::create_symlink(std::string("sub/") + o.name, link);
    const std::string written = s.ReadFile(std::string("sub/") + o.name);
    s.WriteFile(std::string("sub/") + o.name, "the old file");
    r = RunTo(s, o, link);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(s.ReadFile(std::string("sub/") + o.name).size(), written.size());
    EXPECT_EQ(FilesIn(s.dir / "sub"), std::set<std::string>{o.name});
    // Also a link to a file that is not there yet.
    const fs::path dangling = s.dir / ("dangling" + fs::path(o.name).extension().string());
    fs::create_symlink(std::string("sub/made") + fs::path(o.name).extension().string(), dangling);
    r = RunTo(s, o, dangling);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_EQ(fs::file_size(s.dir / "sub" / ("made" + fs::path(o.name).extension().string())),
              written.size());

    // A file the user may not write is not replaced.
    ASSERT_EQ(::chmod((s.dir / o.name).c_str(), 0444), 0);
    r = RunTo(s, o, s.dir / o.name);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "tarvex: cannot write " + (s.dir / o.name).string() + ": Permission denied\n");

    // A FIFO is written directly, its reader gets the whole output.
    const fs::path fifo = s.dir / ("fifo" + fs::path(o.name).extension().string());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    std::string got;
    std::thread reader([&] {
      std::ifstream in(fifo, std::ios::binary);
      got.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    });
    r = RunTo(s, o, fifo);
    reader.join();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(got.size(), written.size());
    EXPECT_TRUE(fs::is_fifo(fifo));
  }
}

}  // namespace
}  // namespace tarvex
