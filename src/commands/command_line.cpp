/*
 * Turns argv into either a finished run with its exit status or a data folder for the screen
 * program to open. Each function in kCommands adds its subcommand and keeps a reference to one
 * shared CommandRun; parsing a subcommand fills that object but does no work yet. The data folder
 * is resolved and checked after the parse, and the stored function runs last, so no command starts
 * on a refused line or in a folder that cannot be entered.
 */
#include "commands/command_line.h"

#include <CLI/CLI.hpp>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "base/failure.h"
#include "commands/commands.h"
#include "commands/option_checks.h"

namespace tarvex {

namespace {

// Every command of the command line, in the order --help lists them.
constexpr void (*kCommands[])(CLI::App&, CommandRun&) = {
    AddImportCommand,  AddExportCommand,   AddHistoryCommand, AddPrintCommand,
    AddChartCommand,   AddUndoCommand,     AddBackupsCommand, AddRestoreCommand,
    AddArchiveCommand, AddBacktestCommand, AddScanCommand,    AddIndicatorsCommand,
};

constexpr const char* kUsageHint =
    "Usage: tarvex [-C DIR] [COMMAND] [OPTIONS]  (tarvex --help for more)";

constexpr const char* kFooter = R"(
Without a command the full-screen program starts.

Keys of the full-screen program, besides those its screens name:
  F1 or Ctrl-P     form feed to the printer, from any screen
  F2 or Ctrl-F     print the blank input-list forms of all lists
  Ctrl-Z           suspend (fg brings the screen back); Ctrl-C ends at once

Environment:
  TARVEX_DIR       data folder when -C is not given (default: the working directory)
  TARVEX_PRINTER   command each finished printout is handed to as well, e.g. "lp -d office"
  TARVEX_PRINTER_TIMEOUT  seconds that command may take (default 60), and import's --notify
  TARVEX_NOTIFY    command import hands the week's changed advice to (as --notify CMD)
  NO_COLOR         set (to any value): as --no-color

Files (in the data folder):
  DATA1.LIS DATA2.LIS DATA3.LIS   the three stock lists
  LPT1.PRN                        the printer spool; printouts are appended
  TARVEX.LCK                      held by the TARVEX using the folder (one at a time)
  tarvex.db                       the archive of every week saved (SQLite)
  backups/                        the lists before the day's first save (DATAn-YYYY-MM-DD.LIS),
                                  before the last save (DATAn-last.LIS, for undo), damaged lists

See tarvex(1).)";

}  // namespace

// An option that is set but empty still wins over tarvexDir and comes out as the working
// directory.
std::filesystem::path DataFolder(const std::optional<std::string>& dirOption,
                                 const std::optional<std::string>& tarvexDir,
                                 const std::filesystem::path& workingDirectory) {
  std::filesystem::path dir = workingDirectory;
  if (dirOption) {
    dir = *dirOption;
  } else if (tarvexDir && !tarvexDir->empty()) {
    dir = *tarvexDir;
  }
  // With a working directory of /home/a, "lists" becomes /home/a/lists and /srv/lists stays as it
  // is. workingDirectory has to be absolute, since it is also the starting value of dir.
  return dir.is_absolute() ? dir : workingDirectory / dir;
}

CommandLineResult RunCommandLine(int argc, const char* const* argv, const CommandEnvironment& env) {
  CLI::App app("TARVEX keeps stock lists, charts them and advises when to buy and sell.", "tarvex");
  // Lets -C and --no-color stand after the command's name too. A subcommand copies this setting
  // when it is created, so it has to come before the loop over kCommands.
  app.fallthrough();
  app.require_subcommand(0, 1);
  app.set_version_flag("--version", std::string("tarvex ") + TARVEX_VERSION);
  app.get_formatter()->label("SUBCOMMAND", "COMMAND");
  app.get_formatter()->label("SUBCOMMANDS", "COMMANDS");
  app.get_formatter()->label("Subcommands", "Commands");
  std::optional<std::string> dirOption;
  app.add_option("-C,--dir", dirOption,
                 "Data folder: the list files, the printer spool, price files")
      ->type_name("DIR");
  bool noColor = false;
  app.add_flag("--no-color", noColor,
               "Draw in the terminal's own colours: reverse video and bold, no colour");

  // The subcommand callbacks hold a reference to this object, so it must outlive the parse. It
  // stays empty when no command was given.
  CommandRun chosen;
  for (const auto add : kCommands) add(app, chosen);
  // The empty filter returns every subcommand added; the call without an argument would return
  // just the parsed ones, none at this point.
  for (CLI::App* command : app.get_subcommands({})) command->group("Commands");
  // After the commands, which would inherit it: their help is their own.
  app.footer(kFooter);

  // Help and version are thrown as kinds of ParseError, so their handlers must come before the
  // general one or they would end as usage errors.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    // CLI11 passes this on to a parsed subcommand, so "tarvex export --help" prints the help of
    // export.
    env.out << app.help();
    return {kExitDone, {}};
  } catch (const CLI::CallForVersion& e) {
    env.out << e.what() << "\n";
    return {kExitDone, {}};
  } catch (const CLI::ParseError& e) {
    env.err << "tarvex: " << ParseRefusalText(app, e) << "\n" << kUsageHint << "\n";
    return {kExitUsage, {}};
  }

  const std::filesystem::path dir = DataFolder(dirOption, env.tarvexDir, env.workingDirectory);
  // The error_code form does not throw: a path that cannot be examined counts as no folder.
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    env.err << "tarvex: no such data folder: " << dir.string() << "\n" << kUsageHint << "\n";
    return {kExitUsage, {}};
  }
  // A folder that may not be read and entered cannot be worked in at all.
  if (::faccessat(AT_FDCWD, dir.c_str(), R_OK | X_OK, AT_EACCESS) != 0) {
    env.err << "tarvex: cannot use the data folder " << dir.string() << ": " << std::strerror(errno)
            << "\n"
            << kUsageHint << "\n";
    return {kExitUsage, {}};
  }
  // An empty exit code tells the caller that the run is not over and the screen program is to
  // start in dir.
  if (!chosen) return {std::nullopt, dir, noColor};
  try {
    return {chosen(CommandContext{dir, env.glyphOf, env.out, env.err}), dir};
  } catch (const RunFailure& e) {
    // Flushed first so that output already written comes before the error when both streams go to
    // one terminal.
    env.out.flush();
    env.err << "tarvex: " << e.what() << "\n";
    return {kExitFailed, dir};
  }
}

}  // namespace tarvex
