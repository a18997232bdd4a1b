// The printer spool gathers its bytes and writes them out at a form feed,
// when it is closed, and before the program waits; a spool that is no
// regular file, or cannot take them, is a printer that is not ready.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

#include "base/failure.h"
#include "support/bounded_run.h"
#include "support/sample_list.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;
namespace fs = std::filesystem;

TEST(PrinterSpool, GatheredBytesArriveAtFormFeedCloseAndEveryWait) {
  struct Case {
    const char* name;
    void (*step)(Session&);
  };
  const Case cases[] = {
      {"form feed", [](Session& s) { s.rs->printer.FormFeed(); }},
      {"close", [](Session& s) { s.rs->printer.Close(); }},
      {"key wait", [](Session& s) { EXPECT_THROW(s.rs->con.WaitKey(), ScriptEnded); }},
      {"line input", [](Session& s) { EXPECT_THROW(s.rs->con.ReadLine("? "), ScriptEnded); }},
      {"pause", [](Session& s) { s.rs->con.Pause(1500); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    s.rs->printer.PrintText("LINE");
    s.rs->printer.EndLine();
    EXPECT_EQ(s.Printer(), "");  // gathered, not yet written
    c.step(s);
    EXPECT_EQ(s.Printer().substr(0, 6), "LINE\r\n");
  }
}

// Row 25 as each pause showed it.
std::vector<std::string> NotesShown(const Session& s) {
  std::vector<std::string> notes;
  for (const auto& screen : s.backend.pauseScreens) {
    std::string row = screen.RowText(25);
    row.erase(row.find_last_not_of(' ') + 1);
    if (!row.empty()) notes.push_back(row);
  }
  return notes;
}

// A spool that is no regular file is a printer that is not ready: at once
// (a pipe nobody reads would block the open for ever), every time, and the
// menu says so instead of "PRINTED TO LPT1.PRN".
TEST(PrinterSpool, ASpoolThatIsNoRegularFileIsAPrinterNotReady) {
  struct Case {
    const char* name;
    void (*make)(const fs::path& spool);
  };
  const Case cases[] = {
      {"a pipe nobody reads", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
      {"a link to /dev/full", [](const fs::path& p) { fs::create_symlink("/dev/full", p); }},
      {"a link to /dev/null", [](const fs::path& p) { fs::create_symlink("/dev/null", p); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectFinishesWithin(std::chrono::seconds(20), [&] {
      Session s;
      for (const char* name : {"DATA1.LIS", "DATA2.LIS", "DATA3.LIS"}) {
        s.WriteFile(name, FreshListFile());
      }
      c.make(s.dir / "LPT1.PRN");
      s.backend.keepPauseScreens = true;
      // F1 twice, then F2 (which then ends in its notice), then ESC.
      EXPECT_TRUE(s.Run({"1", F1, F1, F2, ESC})) << s.Dump();
      const std::string notReady = "PRINTER NOT READY: NOT A REGULAR FILE";
      std::vector<std::string> notes = NotesShown(s);
      EXPECT_EQ(std::count(notes.begin(), notes.end(), notReady), 3)
          << ::testing::PrintToString(notes);
      for (const auto& note : notes) {
        EXPECT_EQ(note.find("FORM FEED SENT"), std::string::npos);
        EXPECT_EQ(note.find("PRINTED TO"), std::string::npos);
      }
    });
  }
}

// A regular spool that cannot take the bytes (here a file size limit; a
// full disk the same) fails where it is written out, and the printout it
// cut short is not said to be printed.
TEST(PrinterSpool, ASpoolThatCannotBeWrittenIsAPrinterNotReadyEveryTime) {
  ExpectFinishesWithin(std::chrono::seconds(20), [] {
    Session s;
    for (const char* name : {"DATA1.LIS", "DATA2.LIS", "DATA3.LIS"}) {
      s.WriteFile(name, FreshListFile());
    }
    s.WriteFile("LPT1.PRN", "OLD\r\n");
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{5, RLIM_INFINITY};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    s.backend.keepPauseScreens = true;
    EXPECT_TRUE(s.Run({"1", F2, F1, ESC})) << s.Dump();
    const std::vector<std::string> notes = NotesShown(s);
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "PRINTER NOT READY: FILE TOO LARGE"), 2)
        << ::testing::PrintToString(notes);
    for (const auto& note : notes) EXPECT_EQ(note.find("PRINTED TO"), std::string::npos);
    EXPECT_EQ(s.Printer(), "OLD\r\n");
  });
}

}  // namespace
}  // namespace tarvex
