// The leftovers of saves cut short (a killed program, a power cut), found
// and put right before a list is read or written: the interrupted save of
// several lists (store/interrupted_save.h), then the copies a save keeps
// for undo (store/list_save.h).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "store/interrupted_save.h"

namespace tarvex {

// Whether anything a save leaves only while it runs is there: names that
// begin with a list file's name beside it (DATA1.LIS.tmp, DATA1.LIS.bak),
// or copies and temporary files in the backups folder. Reads only.
bool SaveLeftoversPresent(const std::filesystem::path& dir);

struct LeftoversRecovered {
  SaveRecovery lists = SaveRecovery::Nothing;
  bool lastCopies = false;  // copies kept for undo finished or removed
};

// Puts right what SaveLeftoversPresent finds. Run it under the folder's
// lock (store/folder_lock.h).
LeftoversRecovered RecoverSaveLeftovers(const std::filesystem::path& dir);

// What a recovery did, a sentence each (none when there was nothing).
std::vector<std::string> RecoveryText(const LeftoversRecovered& done);

}  // namespace tarvex
