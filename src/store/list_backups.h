// The backups folder beside the list files: the daily backups (before the
// first save of a list on a day its previous file is kept as
// backups/DATAn-YYYY-MM-DD.LIS, the ten newest of each list kept), the
// copy of the file each save replaced (DATAn-last.LIS, which undo puts
// back) and damaged lists kept aside (DATAn-damaged-YYYY-MM-DD-HHMMSS.LIS).
// No screen: a failure is returned or thrown for the caller to tell.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tarvex {

constexpr int kBackupsKept = 10;

// The folder of the backups in the data folder `dir`.
std::filesystem::path BackupFolder(const std::filesystem::path& dir);
// "DATA1" .. "DATA3" for list 1..3 (any other number: "DATA1").
std::string ListStem(int list);
// The daily backup of `list` made on `day` (YYYY-MM-DD).
std::filesystem::path BackupPath(const std::filesystem::path& dir, int list,
                                 const std::string& day);
// The copy of the file the last save of `list` replaced.
std::filesystem::path LastCopyPath(const std::filesystem::path& dir, int list);

// Keeps the file `listFile` of `list` (followed through a link) in the
// backups folder unless today's backup of it exists already, then removes
// that list's daily backups beyond the ten newest. A list without a regular
// file has nothing to keep. Returns the reason when the backup could not be
// made (the save goes on).
std::optional<std::string> BackUpListFile(const std::filesystem::path& dir, int list,
                                          const std::filesystem::path& listFile);

// Makes the backups folder when it is missing (FileFailure when it cannot).
void MakeBackupFolder(const std::filesystem::path& dir);

// Copies the regular file `from` to `to` through a synced temporary file
// beside `to`, so that the copy is always whole; the copy takes the mode
// bits of `from`. Plain system calls: a copy is not part of the list save
// whose steps the fault seam counts. Throws FileFailure.
void CopyWholeFile(const std::filesystem::path& from, const std::filesystem::path& to);

// Writes `bytes` to `to` the same way.
void WriteWholeFile(const std::filesystem::path& to, const std::string& bytes,
                    unsigned mode = 0644);

// The whole content of a regular file (at most 1 MB read, more is a
// failure); no value when there is no such file. Throws FileFailure.
std::optional<std::string> ReadSmallFile(const std::filesystem::path& path);

// Today as YYYY-MM-DD and the time as HHMMSS, in local time.
std::string BackupDay();
std::string BackupTime();

// Makes BackupDay() give `day` (and BackupTime() "120000") for the scope (tests).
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
