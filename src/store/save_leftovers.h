// The leftovers of saves cut short (a killed program, a power cut), found
// and put right before a list is read or written: the interrupted save of
// several lists (store/interrupted_save.h), then the copies a save keeps
// for undo (store/list_save.h).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tarvex {

// Whether anything a save leaves only while it runs is there: names that
// begin with a list file's name beside it (DATA1.LIS.tmp, DATA1.LIS.bak),
// or copies and temporary files in the backups folder. Reads only.
bool SaveLeftoversPresent(const std::filesystem::path& dir);

// Puts right what SaveLeftoversPresent finds; returns what it did, one
// sentence each (empty: nothing needed saying). Run it under the folder's
// lock (store/folder_lock.h).
std::vector<std::string> RecoverSaveLeftovers(const std::filesystem::path& dir);

}  // namespace tarvex
