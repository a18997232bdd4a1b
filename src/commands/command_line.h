// The command line: options and commands, parsed with CLI11. Without a
// command the screen program runs in the data folder; a command runs
// without a screen and ends the process with its exit status.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "base/utf8_text.h"

namespace tarvex {

// Exit statuses: 0 done, 1 a command that failed, 2 a command line that
// asks for something impossible (an unknown option or command, a bad value,
// a data folder that is not there).
constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// What the process is started with besides its arguments.
struct CommandEnvironment {
  std::filesystem::path workingDirectory;
  std::optional<std::string> tarvexDir;  // TARVEX_DIR
  GlyphTable glyphOf;                    // CP437 code to its character
  std::ostream& out;
  std::ostream& err;
};

struct CommandLineResult {
  // Set when the run is over: help, version, a command, or an error.
  std::optional<int> exitCode;
  // The data folder for the screen program.
  std::filesystem::path dir;
  // --no-color: the screen program draws in the terminal's own colours.
  bool noColor = false;
};

CommandLineResult RunCommandLine(int argc, const char* const* argv, const CommandEnvironment& env);

// The data folder: the -C/--dir option, else TARVEX_DIR (when not empty),
// else the working directory. A relative folder starts at the working
// directory.
std::filesystem::path DataFolder(const std::optional<std::string>& dirOption,
                                 const std::optional<std::string>& tarvexDir,
                                 const std::filesystem::path& workingDirectory);

}  // namespace tarvex
