// Start-up check for the leftovers of a save that was cut short (the
// program killed, the power gone) and the repair that makes the list files
// consistent again.
#pragma once

#include <filesystem>

namespace tarvex {

enum class SaveRecovery {
  Nothing,  // no leftovers
  Cleared,  // leftovers removed; every list file already held one whole save
  PutBack,  // lists put back as they were before an interrupted save of several lists
};

// Looks beside DATA1.LIS, DATA2.LIS and DATA3.LIS (beside their targets,
// for links) in `dir`:
// - a save of several lists cut short between its renames leaves temporary
//   files (DATAn.LIS.<unique>.tmp, see temp_file.h) and backups of the old
//   files (DATAn.LIS.bak) together: every backup is renamed back over its
//   list, so that all lists are as before that save;
// - backups alone mean the renames were all done: they are removed;
// - temporary files alone (a plain save, or one cut short before any
//   rename) are removed; the lists are whole as they are.
// The backups are dealt with before any temporary is removed, so a repair
// that is itself cut short is finished by the next one. Temporary copies of
// daily backups left in backups/ are removed too.
SaveRecovery RecoverInterruptedSave(const std::filesystem::path& dir);

}  // namespace tarvex
