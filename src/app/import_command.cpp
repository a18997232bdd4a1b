/*
 * Turns the arguments of the import command into a BatchImportOptions and runs the batch import
 * with it. Options are read from left to right, and the first bad one ends the command with a
 * message on err and kImportRefused, before RunBatchImport is called. Otherwise its result is the
 * command's result.
 */
#include "app/import_command.h"

#include <ostream>

#include "prices/batch_import.h"

namespace tarvex {

namespace {

constexpr const char* kUsage =
    "usage: tarvex import [--list N] [--date DATE] [--prices FOLDER] [--file FILE]\n";

}  // namespace

int RunImportCommand(const std::vector<std::string>& args, const std::filesystem::path& listFolder,
                     std::ostream& out, std::ostream& err) {
  BatchImportOptions options;
  options.listFolder = listFolder;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::string value;
    const std::size_t equals = name.find('=');
    // Only the first equals sign splits, so "--file=a=b" gives the name "--file" and the value
    // "a=b".
    const bool joined = name.rfind("--", 0) == 0 && equals != std::string::npos;
    if (joined) {
      value = name.substr(equals + 1);
      name.resize(equals);
    }
    if (name != "--list" && name != "--date" && name != "--prices" && name != "--file") {
      err << "tarvex import: unknown option " << name << "\n" << kUsage;
      return kImportRefused;
    }
    if (!joined) {
      if (i + 1 >= args.size()) {
        err << "tarvex import: " << name << " needs a value\n" << kUsage;
        return kImportRefused;
      }
      // Stepping i here keeps the value from being read as the next option name.
      value = args[++i];
    }
    if (name == "--list") {
      if (value != "1" && value != "2" && value != "3") {
        err << "tarvex import: the list is 1, 2 or 3, not " << value << "\n";
        return kImportRefused;
      }
      // The check above leaves one digit, so '2' - '0' gives 2.
      options.list = value[0] - '0';
    } else if (name == "--date") {
      options.date = value;
    } else if (name == "--prices") {
      options.prices = value;
    } else {
      options.file = value;
    }
  }
  return RunBatchImport(options, out, err);
}

}  // namespace tarvex
