// How the commands meet the data folder: a command that writes a list holds
// the folder's lock (waiting for it up to --wait seconds) and puts right
// what a save cut short left before it reads; a command that only reads
// does the same only when there are leftovers and no other TARVEX holds
// the folder (that one put them right at its own start).
#pragma once

#include <string>

#include "commands/commands.h"
#include "store/folder_lock.h"

namespace tarvex {

// Takes the lock for `who` ("tarvex import") and recovers, telling on
// ctx.err what it put back. Throws FolderBusy when another TARVEX still
// holds the folder after `waitSeconds`.
FolderLock HoldForWriting(const CommandContext& ctx, const std::string& who, double waitSeconds);

// Recovers before a reading command when leftovers are there and the
// folder is free; never waits.
void RecoverBeforeReading(const CommandContext& ctx, const std::string& who);

// Adds --wait SECONDS to a command that writes a list.
void AddWaitOption(CLI::App& command, double& seconds);

// A command refused because the folder is held: the line, exit status 2.
int FolderBusyRefusal(const CommandContext& ctx, const FolderBusy& busy);

}  // namespace tarvex
