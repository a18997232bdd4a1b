// Runs the command line in-process as the binary's main would, with its
// output gathered, for the tests of the commands.
#pragma once

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "commands/command_line.h"
#include "terminal/cp437.h"

namespace tarvex::testing {

struct CommandRunResult {
  std::optional<int> exitCode;  // none: the screen program would start
  std::filesystem::path dir;
  bool noColor = false;
  std::string out;
  std::string err;
};

inline CommandRunResult RunArgs(std::vector<std::string> args, const std::filesystem::path& cwd,
                                std::optional<std::string> tarvexDir = std::nullopt) {
  args.insert(args.begin(), "tarvex");
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  std::ostringstream out, err;
  const CommandEnvironment env{cwd, std::move(tarvexDir), Cp437ToUnicode, out, err};
  const CommandLineResult r = RunCommandLine(static_cast<int>(args.size()), argv.data(), env);
  return {r.exitCode, r.dir, r.noColor, out.str(), err.str()};
}

}  // namespace tarvex::testing
