// The command line as a user meets it: help, version, errors and their exit
// statuses, and where the data folder comes from.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "support/bounded_run.h"
#include "support/command_run.h"
#include "support/sample_list.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;

// Counts newline characters, so a last line without one is not counted: "a\nb" gives 1.
int Lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST(CommandLine, HelpAndVersionSucceedOnStandardOutput) {
  Session s;
  const auto help = RunArgs({"--help"}, s.dir);
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.err, "");
  // Each part is looked for on its own, so the help may change its order and wording around them,
  // but a part broken across two lines would not be found.
  for (const char* part :
       {"Usage: tarvex [OPTIONS] [COMMAND]", "-C,--dir DIR", "Commands:", "import", "export",
        "print", "chart", "TARVEX_DIR", "TARVEX_PRINTER", "DATA1.LIS", "LPT1.PRN", "--no-color",
        "NO_COLOR", "F1 or Ctrl-P", "F2 or Ctrl-F", "Ctrl-Z"}) {
    EXPECT_NE(help.out.find(part), std::string::npos) << part << "\n" << help.out;
  }
  const auto sub = RunArgs({"export", "--help"}, s.dir);
  EXPECT_EQ(sub.exitCode, 0);
  EXPECT_NE(sub.out.find("Usage: tarvex export"), std::string::npos);
  EXPECT_NE(sub.out.find("--format csv|wide"), std::string::npos);

  const auto version = RunArgs({"--version"}, s.dir);
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, std::string("tarvex ") + TARVEX_VERSION + "\n");
}

TEST(CommandLine, AMistakeGivesOneLineAndTheUsageHintWithStatusTwo) {
  Session s;
  // Unknown names, values out of range, options that exclude each other, a missing choice of
  // stock, output names that do not fit, and a folder that does not exist. Each row needs at least
  // one argument, as the trace below reads args.front().
  const std::vector<std::vector<std::string>> mistakes = {
      {"--frobnicate"},
      {"frobnicate"},
      {"export", "--list", "4"},
      {"export", "--format", "tall"},
      {"export", "--analysis", "--indicators"},
      {"export", "--format", "wide", "--analysis"},
      {"export", "--indicators", "--list", "2"},
      {"chart"},
      {"chart", "--stock", "1", "-o", "chart.gif"},
      {"chart", "--all", "-o", "chart.png"},
      {"-C", (s.dir / "no-such-folder").string()},
  };
  for (const auto& args : mistakes) {
    SCOPED_TRACE(args.front() + (args.size() > 1 ? " " + args[1] : ""));
    const auto r = RunArgs(args, s.dir);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    // Two newlines: one for the message, one for the usage hint. The rfind with position 0 then
    // tests a prefix, as it can match only at the very start.
    ASSERT_EQ(Lines(r.err), 2) << r.err;
    EXPECT_EQ(r.err.rfind("tarvex: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("\nUsage: tarvex "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--help"), std::string::npos) << r.err;
  }
}

TEST(CommandLine, NoCommandStartsTheScreenProgramInTheDataFolder) {
  Session s;
  std::filesystem::create_directory(s.dir / "lists");
  std::filesystem::create_directory(s.dir / "env");
  const std::filesystem::path lists = s.dir / "lists";
  const std::filesystem::path env = s.dir / "env";
  // For tarvexDir, nullopt and an empty string are separate cases: the first gives RunArgs no
  // value for the variable, the second an empty one. Both must lead to the working directory.
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::optional<std::string> tarvexDir;
    std::filesystem::path expected;
  };
  // The rows fix the order of precedence: the option, then TARVEX_DIR, then the working directory.
  // Relative names are resolved against the working directory, so "env" must come out as s.dir /
  // "env".
  const Case cases[] = {
      {"nothing: the working directory", {}, std::nullopt, s.dir},
      {"an empty TARVEX_DIR counts as none", {}, std::string(""), s.dir},
      {"TARVEX_DIR", {}, env.string(), env},
      {"TARVEX_DIR relative to the working directory", {}, std::string("env"), env},
      {"-C before TARVEX_DIR", {"-C", lists.string()}, env.string(), lists},
      {"--dir relative", {"--dir", "lists"}, env.string(), lists},
      {"--dir=", {"--dir=lists"}, std::nullopt, lists},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = RunArgs(c.args, s.dir, c.tarvexDir);
    // No exit status means that the command line was accepted and control passed on to the screen
    // program; r.dir is the folder it would get.
    EXPECT_FALSE(r.exitCode.has_value()) << r.err;
    EXPECT_EQ(r.dir, c.expected);
    EXPECT_FALSE(r.noColor);
    EXPECT_EQ(r.out + r.err, "");
  }
  // --no-color asks the screen program for the terminal's own colours.
  const auto mono = RunArgs({"--no-color", "-C", "lists"}, s.dir);
  EXPECT_FALSE(mono.exitCode.has_value()) << mono.err;
  EXPECT_TRUE(mono.noColor);
  EXPECT_EQ(mono.dir, lists);
}

// The session has no DATA1.LIS. Just the start of the message is compared, up to the file's path,
// so the reason's wording is left open. Status 1 is for a command that fails, 2 for a command line
// that is wrong.
TEST(CommandLine, ACommandThatFailsSaysWhyWithStatusOne) {
  Session s;
  const auto r = RunArgs({"export"}, s.dir);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err.rfind("tarvex: " + (s.dir / "DATA1.LIS").string() + ": ", 0), 0u) << r.err;
}

// A list file that does not load is no list to export: exit status 1 and
// the reason, never a header row alone.
TEST(CommandLine, AListThatDoesNotLoadSaysWhy) {
  // A good list is cut at its first "----", so that each case can put its own counts in front of
  // an otherwise valid rest. A refusal is then due to the counts alone.
  const std::string good = FreshListFile();
  const std::string afterHeader = good.substr(good.find("----"));
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  // The first case puts 1048576 spaces before a whole good list, so the total is over the limit by
  // the length of that list. In the third, no \x escape is followed by a hex digit, which would be
  // read as part of the escape.
  const Case cases[] = {
      {"over 1 MB", std::string(1 << 20, ' ') + good, "larger than 1 MB"},
      {"a header of nan nan", "++\r\nnan nan\r\n" + afterHeader,
       "not a list file: its counts are not numbers"},
      {"a header of bytes that are no text", "++\r\n\x8f\x13\xe2;\xa7q \xc3(\r\n" + afterHeader,
       "not a list file: its counts are not numbers"},
      {"a count with text after it", "++\r\n 0x  1 \r\n" + afterHeader,
       "not a list file: its counts are not numbers"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh folder for each case; the two formats share it, since export must refuse the same
    // file with the same words in both.
    Session s;
    s.WriteFile("DATA1.LIS", c.bytes);
    for (const char* format : {"csv", "wide"}) {
      const auto r = RunArgs({"export", "--format", format}, s.dir);
      EXPECT_EQ(r.exitCode, 1);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, "tarvex: " + (s.dir / "DATA1.LIS").string() + ": " + c.reason + "\n");
    }
  }
  // Counts written as numbers in any of their forms still load.
  Session s;
  // A sign, a bare decimal point, an exponent and extra spaces: the counts read as 0 and 1.
  s.WriteFile("DATA1.LIS", "++\r\n +0.  1E0 \r\n" + afterHeader);
  const auto r = RunArgs({"export"}, s.dir);
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

// A data folder the user may not read is refused, naming it and the
// reason. Run as a user without privileges (root reads every folder).
TEST(CommandLine, ADataFolderThatMayNotBeReadIsRefused) {
  Session s;
  const std::filesystem::path locked = s.dir / "locked";
  std::filesystem::create_directory(locked);
  // Mode 0 takes away reading, writing and searching, even for the owner. The mode is put back
  // after the runs.
  ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
  ExpectFinishesWithin(std::chrono::seconds(20), [&] {
    // The group has to be changed first: once setuid has given up root, the process may no longer
    // call setgid for another group.
    if (::geteuid() == 0) {
      ASSERT_EQ(::setgid(65534), 0);
      ASSERT_EQ(::setuid(65534), 0);
    }
    // One run with a command and one without, so that the folder is refused with status 2 before
    // either the export or the screen program starts.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-C", locked.string(), "export"},
          std::vector<std::string>{"-C", locked.string()}}) {
      const auto r = RunArgs(args, s.dir);
      EXPECT_EQ(r.exitCode, 2);
      // Compares the first line alone, leaving what follows it open.
      EXPECT_EQ(r.err.substr(0, r.err.find('\n')),
                "tarvex: cannot use the data folder " + locked.string() + ": Permission denied");
    }
  });
  ::chmod(locked.c_str(), 0755);
}

}  // namespace
}  // namespace tarvex
