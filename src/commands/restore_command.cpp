// tarvex restore: a backup (or any list file) put back as a list.
#include <memory>
#include <ostream>

#include "commands/commands.h"
#include "commands/data_folder_access.h"
#include "commands/option_checks.h"
#include "store/list_backups.h"
#include "store/list_file.h"
#include "store/list_undo.h"

namespace tarvex {

namespace {

// The parser writes into these fields through the references given in AddRestoreCommand;
// RunRestore reads them later.
struct RestoreOptions {
  int list = 0;
  std::string file;
  double wait = 0;
};

// FILE as given; a relative name that is not there is looked for in the
// backups folder, then in the data folder.
std::filesystem::path FindFile(const std::filesystem::path& dir, const std::string& file) {
  const std::filesystem::path given = file;
  std::error_code ec;
  // An existing file relative to the working directory wins over one of the same name in the
  // backups folder.
  if (given.is_absolute() || std::filesystem::exists(given, ec)) return given;
  for (const std::filesystem::path& where : {BackupFolder(dir) / given, dir / given}) {
    if (std::filesystem::exists(where, ec)) return where;
  }
  // Found nowhere, the name goes back as typed, so the restore that follows works with the user's
  // own path.
  return given;
}

int RunRestore(const RestoreOptions& o, const CommandContext& ctx) {
  try {
    // Taken before the file is looked up and held until the try block is left, so lookup, restore
    // and messages all happen under the lock.
    const FolderLock lock = HoldForWriting(ctx, "tarvex restore", o.wait);
    const std::filesystem::path file = FindFile(ctx.dir, o.file);
    const ListPutBack done = RestoreListFile(ctx.dir, o.list, file);
    ctx.out << ListFileName(o.list) << " restored from " << file.string() << ": "
            << SummaryText(done.now) << "\n"
            << "tarvex undo --list " << o.list << " takes the restore back.\n";
    // A failed archive update is only reported: the list has been put back by then, and the
    // command still returns 0.
    if (done.archiveFailure) {
      ctx.err << "tarvex restore: archive not updated: " << *done.archiveFailure << "\n";
    }
    return 0;
  } catch (const FolderBusy& busy) {
    return FolderBusyRefusal(ctx, busy);
  } catch (const UndoRefused& refused) {
    ctx.err << "tarvex restore: " << refused.what() << "\n";
    return 2;
  }
}

}  // namespace

void AddRestoreCommand(CLI::App& app, CommandRun& chosen) {
  // Shared ownership keeps the options alive after this function returns, since the parser fills
  // them later and the run reads them later still.
  auto o = std::make_shared<RestoreOptions>();
  CLI::App* sub = app.add_subcommand(
      "restore", "Put a backup (or any list file) back as a list; tarvex undo takes it back");
  sub->add_option("--list", o->list, "List 1, 2 or 3")
      ->required()
      ->check(ListNumberCheck())
      ->type_name("N");
  sub->add_option("FILE", o->file,
                  "The file to put back, e.g. DATA1-2026-12-20.LIS (looked for in backups/ too)")
      ->required();
  AddWaitOption(*sub, o->wait);
  // Parsing only records what to run; the work starts when the caller invokes `chosen` with a
  // context. `chosen` is held by reference and must live through the parse.
  sub->callback(
      [o, &chosen] { chosen = [o](const CommandContext& ctx) { return RunRestore(*o, ctx); }; });
}

}  // namespace tarvex
