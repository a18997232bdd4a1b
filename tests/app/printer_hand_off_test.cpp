// A finished printout handed to the print command of TARVEX_PRINTER, and the
// note on row 25 that says where it went.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "devices/printer_command.h"
#include "support/bounded_run.h"
#include "support/sample_list.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;

TEST(PrinterCommand, GetsTheBytesOrSaysWhyNot) {
  Session s;
  const std::string bytes =
      std::string("LINE\r\n\f\r\n\x1bx0", 12) + std::string(1, '\0') + std::string(200000, 'P');
  const std::string got = (s.dir / "got.prn").string();
  const PrinterCommandResult ok = RunPrinterCommand("cat > '" + got + "'", bytes);
  EXPECT_TRUE(ok.ok) << ok.reason;
  EXPECT_EQ(s.ReadFile("got.prn"), bytes);

  struct Case {
    const char* command;
    const char* reason;
  };
  const Case failures[] = {
      {"cat >/dev/null; exit 3", "EXIT STATUS 3"},
      {"cat >/dev/null; echo 'lp: The printer or class does not exist.' >&2; exit 1",
       "lp: The printer or class does not exist."},
      {"kill -9 $$", "SIGNAL 9"},
      {"no-such-print-command-here", "sh: 1: no-such-print-command-here: not found"},
  };
  for (const Case& c : failures) {
    SCOPED_TRACE(c.command);
    const PrinterCommandResult r = RunPrinterCommand(c.command, bytes);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.reason, c.reason);
  }
}

TEST(PrinterCommand, RunsWithTheSignalsAtTheirDefaults) {
  // The program ignores SIGPIPE (and SIGXFSZ); the command must not, or a
  // pipeline in it would not end as it should.
  Session s;
  const std::string mask = (s.dir / "ignored").string();
  const PrinterCommandResult r = RunPrinterCommand(
      "cat >/dev/null; awk '/^SigIgn/ {print $2}' /proc/$$/status > '" + mask + "'", "BYTES");
  ASSERT_TRUE(r.ok) << r.reason;
  const unsigned long ignored = std::stoul(s.ReadFile("ignored"), nullptr, 16);
  EXPECT_EQ(ignored & (1ul << (SIGPIPE - 1)), 0ul);
  EXPECT_EQ(ignored & (1ul << (SIGXFSZ - 1)), 0ul);
}

TEST(PrinterCommand, PrinterName) {
  const std::pair<const char*, const char*> cases[] = {
      {"lp -d office", "office"}, {"lpr -P hall", "hall"},
      {"lp -doffice", "office"},  {"lpr", "lpr"},
      {"  cat > x.prn", "cat"},   {"lp -n 2 -d back -o raw", "back"},
  };
  for (const auto& [command, name] : cases) EXPECT_EQ(PrinterName(command), name) << command;
}

// Three list files, so that F2 prints the input form and the menu follows.
void WriteLists(Session& s) {
  for (const char* name : {"DATA1.LIS", "DATA2.LIS", "DATA3.LIS"})
    s.WriteFile(name, FreshListFile());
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

TEST(PrintoutHandOff, WithoutACommandTheNoteNamesTheSpool) {
  Session s;
  WriteLists(s);
  s.backend.keepPauseScreens = true;
  s.Run({"1", F2});
  EXPECT_NE(s.Printer(), "");
  EXPECT_EQ(NotesShown(s), std::vector<std::string>{"PRINTED TO LPT1.PRN"});
  // The note goes after its pause; the menu waits with row 25 free.
  EXPECT_EQ(s.Row(25), "");
  EXPECT_EQ(s.Text(12, 23, 18), "[TARVEX MAIN MENU]");
  EXPECT_EQ(s.rs->con.CursorRow(), 24);
}

TEST(PrintoutHandOff, TheCommandGetsEachPrintoutOnce) {
  Session s;
  WriteLists(s);
  s.rs->PrinterCommand = "cat >> '" + (s.dir / "handed.prn").string() + "'";
  s.backend.keepPauseScreens = true;
  s.Run({"1", F2});
  const std::string first = s.Printer();
  EXPECT_EQ(s.ReadFile("handed.prn"), first);
  EXPECT_EQ(NotesShown(s), std::vector<std::string>{"PRINTED TO cat"});
  EXPECT_EQ(s.backend.bells, 0);

  // A second printout: the command gets that one only; a menu shown again
  // without printing hands nothing.
  s.Run({"8", "1", F2, "8", "1"});
  EXPECT_EQ(s.Printer(), first + first);
  EXPECT_EQ(s.ReadFile("handed.prn"), first + first);
}

TEST(PrintoutHandOff, AFailingCommandIsToldOnRow25) {
  Session s;
  WriteLists(s);
  s.rs->PrinterCommand = "cat >/dev/null; echo 'lp: printer office is offline' >&2; exit 1";
  s.backend.keepPauseScreens = true;
  s.Run({"1", F2});
  EXPECT_EQ(NotesShown(s),
            std::vector<std::string>{"PRINTER FAILED: LP: PRINTER OFFICE IS OFFLINE"});
  EXPECT_EQ(s.backend.bells, 1);
  // The spool has the printout all the same.
  EXPECT_NE(s.Printer(), "");
}

TEST(PrintoutHandOff, AFormFeedAloneIsNoPrintout) {
  Session s;
  WriteLists(s);
  s.rs->PrinterCommand = "cat >> '" + (s.dir / "handed.prn").string() + "'";
  s.backend.keepPauseScreens = true;
  s.Run({"1", F1, "8", "1"});
  EXPECT_EQ(s.Printer(), "\f\r\n");
  EXPECT_FALSE(s.FileExists("handed.prn"));
  for (const auto& note : NotesShown(s)) EXPECT_EQ(note.find("PRINTED"), std::string::npos) << note;
}

// A command that takes longer than its time limit (TARVEX_PRINTER_TIMEOUT)
// is ended, with what it started, and the menu says so; the wait for it is
// the console's, which on the terminal watches Ctrl-C and the signals.
TEST(PrintoutHandOff, ACommandPastItsTimeLimitIsEndedAndTold) {
  ExpectFinishesWithin(std::chrono::seconds(20), [] {
    Session s;
    WriteLists(s);
    const std::string pid = (s.dir / "pid").string();
    s.rs->PrinterCommand = "echo $$ > '" + pid + "'; cat > /dev/null; sleep 1000 & exec sleep 1000";
    s.rs->PrinterTimeout = std::chrono::milliseconds(500);
    s.backend.keepPauseScreens = true;
    const auto start = std::chrono::steady_clock::now();
    s.Run({"1", F2});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(NotesShown(s), std::vector<std::string>{"PRINTER FAILED: TIMED OUT"});
    EXPECT_EQ(s.backend.bells, 1);
    EXPECT_GE(s.backend.outsideWaits, 1);
    EXPECT_EQ(RunningInGroup(std::stoi(s.ReadFile("pid"))), std::vector<pid_t>{});
    EXPECT_EQ(s.Text(12, 23, 18), "[TARVEX MAIN MENU]");
  });
}

// What ends the console's wait (Ctrl-C, SIGTERM or SIGHUP on the terminal)
// ends the command first; the run then ends as it would.
TEST(PrintoutHandOff, WhatEndsTheWaitEndsTheCommand) {
  struct Interrupted {};
  ExpectFinishesWithin(std::chrono::seconds(20), [] {
    Session s;
    WriteLists(s);
    const std::string pid = (s.dir / "pid").string();
    s.rs->PrinterCommand = "echo $$ > '" + pid + "'; exec sleep 1000";
    s.backend.duringOutsideWait = [&s] {
      // Once the command is under way.
      if (s.FileExists("pid") && !s.ReadFile("pid").empty()) throw Interrupted{};
    };
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(s.Run({"1", F2}), Interrupted);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(RunningInGroup(std::stoi(s.ReadFile("pid"))), std::vector<pid_t>{});
  });
}

}  // namespace
}  // namespace tarvex
