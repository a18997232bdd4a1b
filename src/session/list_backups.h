// Daily backups of the list files: before the first save of a list on a
// day, its previous file is kept as backups/DATAn-YYYY-MM-DD.LIS beside the
// list files; the ten newest backups of each list are kept.
#pragma once

#include <filesystem>
#include <string>

#include "session/run_state.h"

namespace tarvex {

constexpr int kBackupsKept = 10;

// Keeps the file of `list` (followed through a link) in the backups folder
// unless today's backup of it exists already, then removes that list's
// backups beyond the ten newest. A list without a regular file has nothing
// to keep.
// A backup that cannot be made shows "BACKUP NOT MADE: " and the reason on
// row 24 for a pause and returns: the save goes on.
void BackUpListFile(RunState& rs, float list);

// The folder of the backups, and the backup of `list` made on `day`
// (YYYY-MM-DD).
std::filesystem::path BackupFolder(const RunState& rs);
std::filesystem::path BackupPath(const RunState& rs, float list, const std::string& day);

// Today as YYYY-MM-DD, in local time.
std::string BackupDay();

// Makes BackupDay() give `day` for the scope (tests).
class ScopedBackupDay {
 public:
  explicit ScopedBackupDay(std::string day);
  ~ScopedBackupDay();
  ScopedBackupDay(const ScopedBackupDay&) = delete;
  ScopedBackupDay& operator=(const ScopedBackupDay&) = delete;

 private:
  std::string previous_;
};

}  // namespace tarvex
