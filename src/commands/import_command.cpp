#include "commands/import_command.h"

#include <memory>
#include <ostream>

#include "commands/command_line.h"
#include "commands/commands.h"
#include "commands/data_folder_access.h"
#include "price_files/batch_import.h"

namespace tarvex {

void AddImportCommand(CLI::App& app, CommandRun& chosen) {
  auto o = std::make_shared<BatchImportOptions>();
  auto wait = std::make_shared<double>(0);
  CLI::App* sub = app.add_subcommand(
      "import", "Add the week's period to a list from the stocks' price files (.CSV or .DAT)");
  sub->add_option("--list", o->list, "List 1, 2 or 3 (default 1)")
      ->check(CLI::Range(1, 3).description(""))
      ->type_name("N");
  sub->add_option("--date", o->date,
                  "Date of the new period (default: the latest trading day in the files)")
      ->type_name("DATE");
  sub->add_option("--prices", o->prices, "Folder of the price files (default: the data folder)")
      ->type_name("FOLDER");
  sub->add_option("--file", o->file, "One CSV file with a ticker column for every stock")
      ->type_name("FILE");
  AddWaitOption(*sub, *wait);
  sub->callback([o, wait, &chosen] {
    chosen = [o, wait](const CommandContext& ctx) {
      BatchImportOptions options = *o;
      options.listFolder = ctx.dir;
      try {
        const FolderLock lock = HoldForWriting(ctx, "tarvex import", *wait);
        return RunBatchImport(options, ctx.out, ctx.err);
      } catch (const FolderBusy& busy) {
        return FolderBusyRefusal(ctx, busy);
      }
    };
  });
}

int RunImportCommand(const std::vector<std::string>& args, const std::filesystem::path& listFolder,
                     std::ostream& out, std::ostream& err) {
  std::vector<std::string> words = {"tarvex", "-C", listFolder.string(), "import"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());
  const CommandEnvironment env{listFolder, std::nullopt, [](std::uint8_t c) { return char32_t(c); },
                               out, err};
  const CommandLineResult result = RunCommandLine(static_cast<int>(argv.size()), argv.data(), env);
  return result.exitCode.value_or(kExitUsage);
}

}  // namespace tarvex
