// tarvex backups: the backups of the lists, with what each holds.
#include <memory>
#include <optional>
#include <ostream>

#include "commands/commands.h"
#include "commands/data_folder_access.h"
#include "commands/option_checks.h"
#include "store/list_undo.h"

namespace tarvex {

namespace {

// Each text is seven characters wide, which keeps the summaries in one column. A kind that is
// neither undo nor damaged shows as daily.
const char* KindText(const std::string& kind) {
  if (kind == "undo") return "undo   ";  // what tarvex undo puts back
  if (kind == "damaged") return "damaged";
  return "daily  ";
}

int RunBackups(std::optional<int> list, const CommandContext& ctx) {
  RecoverBeforeReading(ctx, "tarvex backups");
  const std::vector<BackupEntry> found = ListBackupFiles(ctx.dir, list);
  // Having no backups is an answer and not an error, hence status 0.
  if (found.empty()) {
    ctx.out << (list ? "No backups of list " + std::to_string(*list) : std::string("No backups"))
            << " in " << (ctx.dir / "backups").string() << "\n";
    return 0;
  }
  // The widest name has to be known before the first line is written. With a width of 20, a name
  // of 17 characters gets 5 blanks; no name exceeds width, so the unsigned subtraction below
  // cannot wrap.
  std::size_t width = 0;
  for (const BackupEntry& b : found) {
    width = std::max(width, ("backups/" + b.path.filename().string()).size());
  }
  for (const BackupEntry& b : found) {
    const std::string name = "backups/" + b.path.filename().string();
    ctx.out << name << std::string(width - name.size() + 2, ' ') << KindText(b.kind) << "  "
            << SummaryText(b.summary) << "\n";
  }
  return 0;
}

}  // namespace

void AddBackupsCommand(CLI::App& app, CommandRun& chosen) {
  // 0 means that no --list was typed and becomes nullopt when the command runs.
  auto list = std::make_shared<int>(0);
  CLI::App* sub = app.add_subcommand(
      "backups", "List the backups of the lists: daily, for undo, damaged lists kept");
  sub->add_option("--list", *list, "List 1, 2 or 3 (default: all)")
      ->check(ListNumberCheck())
      ->type_name("N");
  sub->callback([list, &chosen] {
    chosen = [list](const CommandContext& ctx) {
      return RunBackups(*list == 0 ? std::nullopt : std::optional<int>(*list), ctx);
    };
  });
}

}  // namespace tarvex
