// The command line as a user meets it: help, version, errors and their exit
// statuses, and where the data folder comes from.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/command_run.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;

// Counts newline characters, so a last line without one is not counted; a result of 2 also shows
// that the second line is ended.
int Lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST(CommandLine, HelpAndVersionSucceedOnStandardOutput) {
  Session s;
  const auto help = RunArgs({"--help"}, s.dir);
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.err, "");
  for (const char* part : {"Usage: tarvex [OPTIONS] [COMMAND]", "-C,--dir DIR", "Commands:",
                           "import", "export", "print", "chart", "TARVEX_DIR", "TARVEX_PRINTER",
                           "DATA1.LIS", "LPT1.PRN", "--no-color", "NO_COLOR",
                           "F1 or Ctrl-P", "F2 or Ctrl-F", "Ctrl-Z"}) {
    // A failure prints the missing part and then the whole help text.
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
  // Some entries are wrong by themselves, such as list 4 or the .gif ending. Others join options
  // that are refused only together: --format wide with --analysis, or --all with a .png file. Each
  // entry needs at least one argument, since the trace label calls front().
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
    // ASSERT leaves the whole test, so a wrong line count also skips the remaining mistakes; the
    // EXPECT checks let the loop go on.
    ASSERT_EQ(Lines(r.err), 2) << r.err;
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(r.err.rfind("tarvex: ", 0), 0u) << r.err;
    // The leading newline in the searched text ties the usage hint to the start of the second
    // line.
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
  // In tarvexDir, nullopt stands for no TARVEX_DIR, which is kept apart from one set to an empty
  // string.
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::optional<std::string> tarvexDir;
    std::filesystem::path expected;
  };
  // The rows fix the order of precedence: the -C or --dir option, then a non-empty TARVEX_DIR,
  // then the working directory. Relative folders are resolved against the working directory, so
  // "env" must come out as s.dir / "env".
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
    // A run that hands over to the screen program has no exit code; its result carries the chosen
    // folder and colour setting instead.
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

TEST(CommandLine, ACommandThatFailsSaysWhyWithStatusOne) {
  Session s;
  // The session's folder has no DATA1.LIS yet, so the arguments are valid and the command itself
  // fails: status 1, where a mistake in the arguments gives 2.
  const auto r = RunArgs({"export"}, s.dir);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  // Only the start of the message is compared, up to the colon after the file's path; the reason
  // that follows may vary.
  EXPECT_EQ(r.err.rfind("tarvex: " + (s.dir / "DATA1.LIS").string() + ": ", 0), 0u) << r.err;
}

}  // namespace
}  // namespace tarvex
