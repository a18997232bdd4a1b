/*
 * Adds the import command to the parser, and lets other code run that same command in-process
 * through RunImportCommand. A run settles the notify command and its timeout first, then imports
 * under the folder's lock, and hands over the changed advice once the lock is gone. The exit
 * status is that of the import; trouble with the notify command is told but does not alter it.
 */
#include "commands/import_command.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>

#include "base/failure.h"
#include "commands/command_line.h"
#include "commands/commands.h"
#include "commands/data_folder_access.h"
#include "commands/option_checks.h"
#include "devices/bounded_command.h"
#include "devices/printer_command.h"
#include "price_files/batch_import.h"

namespace tarvex {

namespace {

// Keeps an unset variable apart from an empty one, and copies the text because a later change of
// the environment may invalidate getenv's pointer.
std::optional<std::string> Environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace

void AddImportCommand(CLI::App& app, CommandRun& chosen) {
  auto o = std::make_shared<BatchImportOptions>();
  auto wait = std::make_shared<double>(0);
  // The inner optional tells a --notify left out, where TARVEX_NOTIFY applies, from one that was
  // given.
  auto notify = std::make_shared<std::optional<std::string>>();
  CLI::App* sub = app.add_subcommand(
      "import", "Add the week's period to a list from the stocks' price files (.CSV or .DAT)");
  sub->add_option("--list", o->list, "List 1, 2 or 3 (default 1)")
      ->check(ListNumberCheck())
      ->type_name("N");
  sub->add_option("--date", o->date,
                  "Date of the new period (default: the latest trading day in the files)")
      ->type_name("DATE");
  sub->add_option("--prices", o->prices, "Folder of the price files (default: the data folder)")
      ->type_name("FOLDER");
  sub->add_option("--file", o->file,
                  "One CSV file of every stock (by ticker; export --format wide reads back)")
      ->type_name("FILE");
  AddWaitOption(*sub, *wait);
  sub->add_option("--notify", *notify,
                  "Command (run by /bin/sh) given the changed advice on its standard input "
                  "when some stock's action changed (default: TARVEX_NOTIFY)")
      ->type_name("CMD");
  sub->callback([o, wait, notify, &chosen] {
    chosen = [o, wait, notify](const CommandContext& ctx) {
      // Works on a copy, since the data folder is known only when the command runs and the parsed
      // options stay as they were.
      BatchImportOptions options = *o;
      options.listFolder = ctx.dir;
      const std::string command = notify->value_or(Environment("TARVEX_NOTIFY").value_or(""));
      std::chrono::milliseconds timeout = kDefaultCommandTimeout;
      // The timeout is read before the import so that a bad value refuses the run while nothing is
      // saved yet. Without a notify command the variable is not looked at.
      if (!command.empty()) {
        try {
          timeout = PrinterTimeoutFromEnvironment(Environment("TARVEX_PRINTER_TIMEOUT"));
        } catch (const RunFailure& e) {
          ctx.err << "tarvex import: " << e.what() << "; nothing saved\n";
          return kImportRefused;
        }
      }
      std::string changed;
      int status = kImportRefused;
      try {
        // The lock's scope is this try block: it covers the whole import and ends before the
        // notify command starts. Moved out of the block, it would make a TARVEX run by that
        // command find the folder busy.
        const FolderLock lock = HoldForWriting(ctx, "tarvex import", *wait);
        status = RunBatchImport(options, ctx.out, ctx.err, &changed);
      } catch (const FolderBusy& busy) {
        return FolderBusyRefusal(ctx, busy);
      }
      // The list is saved and the folder free again: the command may take
      // its time (or run TARVEX itself) without holding up anyone.
      if (!command.empty() && !changed.empty()) {
        ctx.out.flush();
        const CommandResult result = RunCommandWithInput(command, changed, timeout);
        // The import has already finished, so a failed notify command leaves its status as it is.
        if (!result.ok) {
          ctx.err << "tarvex import: the notify command failed: " << result.reason << "\n";
        }
      }
      return status;
    };
  });
}

int RunImportCommand(const std::vector<std::string>& args, const std::filesystem::path& listFolder,
                     std::ostream& out, std::ostream& err) {
  std::vector<std::string> words = {"tarvex", "-C", listFolder.string(), "import"};
  words.insert(words.end(), args.begin(), args.end());
  // These pointers refer to the strings in words, so they are collected after the last insertion,
  // and words must not change until the call returns.
  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());
  // TARVEX_DIR is left out because -C names the folder. The glyph table maps each code to the
  // character of the same number, 0x41 to A, for instance.
  const CommandEnvironment env{listFolder, std::nullopt, [](std::uint8_t c) { return char32_t(c); },
                               out, err};
  const CommandLineResult result = RunCommandLine(static_cast<int>(argv.size()), argv.data(), env);
  // The exit code is empty for a line without a command. Since words names import, the fallback
  // merely gives the optional a value.
  return result.exitCode.value_or(kExitUsage);
}

}  // namespace tarvex
