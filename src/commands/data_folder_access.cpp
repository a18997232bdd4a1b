/*
 * Makes sure leftovers of an interrupted save are put right under the folder's lock and never
 * beside another holder. HoldForWriting locks first, recovers, and returns the lock, which the
 * caller must keep until its save is done. RecoverBeforeReading looks for leftovers first, so an
 * ordinary read takes no lock.
 */
#include "commands/data_folder_access.h"

#include <ostream>

#include "commands/command_line.h"
#include "commands/option_checks.h"
#include "store/save_leftovers.h"

namespace tarvex {

namespace {

void Recover(const CommandContext& ctx) {
  for (const std::string& line : RecoveryText(RecoverSaveLeftovers(ctx.dir))) {
    ctx.err << "tarvex: " << line << "\n";
  }
}

}  // namespace

FolderLock HoldForWriting(const CommandContext& ctx, const std::string& who, double waitSeconds) {
  FolderLock lock = FolderLock::Take(ctx.dir, who, waitSeconds);
  Recover(ctx);
  return lock;
}

void RecoverBeforeReading(const CommandContext& ctx, const std::string& who) {
  if (!SaveLeftoversPresent(ctx.dir)) return;
  // The lock lives as long as this if statement, so the read that follows runs without it.
  if (std::optional<FolderLock> lock = FolderLock::TryTake(ctx.dir, who)) Recover(ctx);
}

void AddWaitOption(CLI::App& command, double& seconds) {
  command
      .add_option("--wait", seconds,
                  "While another TARVEX uses the data folder, wait up to SECONDS for it to end "
                  "(default 0: refuse at once)")
      ->check(NumberCheck(0, 86400, "the wait is 0 to 86400 seconds"))
      ->type_name("SECONDS");
}

int FolderBusyRefusal(const CommandContext& ctx, const FolderBusy& busy) {
  ctx.out.flush();
  ctx.err << "tarvex: " << busy.what() << "\n";
  return kExitUsage;
}

}  // namespace tarvex
