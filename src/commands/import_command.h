// The command `tarvex import`: the batch import run from the command line.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace tarvex {

// Runs `tarvex -C listFolder import ARGS...` through the command line:
// --list N, --date DATE, --prices FOLDER and --file FILE. Returns the exit
// status: that of the batch import, or 2 for arguments it does not take
// (told on `err` with the usage hint).
int RunImportCommand(const std::vector<std::string>& args, const std::filesystem::path& listFolder,
                     std::ostream& out, std::ostream& err);

}  // namespace tarvex
