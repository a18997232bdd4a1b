// tarvex undo: a list put back as it was before its last save.
#include <memory>
#include <ostream>

#include "commands/commands.h"
#include "commands/data_folder_access.h"
#include "commands/option_checks.h"
#include "store/list_file.h"
#include "store/list_undo.h"

namespace tarvex {

namespace {

// Puts the list back under the folder lock and reports each list touched. Returns 0 on success and
// 2 when the undo is refused; a busy folder has its own refusal, and other failures pass to the
// caller.
int RunUndo(int list, double wait, const CommandContext& ctx) {
  try {
    const FolderLock lock = HoldForWriting(ctx, "tarvex undo", wait);
    const std::vector<ListPutBack> done = UndoLastSave(ctx.dir, list);
    // More than one entry comes back when lists were saved together, so lists other than the one
    // asked for can appear here.
    for (const ListPutBack& p : done) {
      ctx.out << ListFileName(p.list) << " put back as before its last save: " << SummaryText(p.now)
              << "\n";
    }
    if (done.size() > 1) ctx.out << "The lists were saved together; they are put back together.\n";
    // Only the first entry is asked for an archive failure, and the empty test must come first
    // because front() needs an element. The undo itself stands, so this is a message and not an
    // error code.
    if (!done.empty() && done.front().archiveFailure) {
      ctx.err << "tarvex undo: archive not updated: " << *done.front().archiveFailure << "\n";
    }
    ctx.out << "tarvex undo again puts back what was undone.\n";
    return 0;
  } catch (const FolderBusy& busy) {
    return FolderBusyRefusal(ctx, busy);
  } catch (const UndoRefused& refused) {
    ctx.err << "tarvex undo: " << refused.what() << "\n";
    return 2;
  }
}

}  // namespace

void AddUndoCommand(CLI::App& app, CommandRun& chosen) {
  // Both values are shared with the callbacks, since parsing and running happen after this
  // function returns.
  auto list = std::make_shared<int>(1);
  auto wait = std::make_shared<double>(0);
  CLI::App* sub =
      app.add_subcommand("undo", "Put a list back as it was before its last save (again: redo)");
  sub->add_option("--list", *list, "List 1, 2 or 3 (default 1)")
      ->check(ListNumberCheck())
      ->type_name("N");
  AddWaitOption(*sub, *wait);
  sub->callback([list, wait, &chosen] {
    chosen = [list, wait](const CommandContext& ctx) { return RunUndo(*list, *wait, ctx); };
  });
}

}  // namespace tarvex
