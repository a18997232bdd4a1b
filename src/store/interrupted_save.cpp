#include "store/interrupted_save.h"

#include <array>
#include <cstdio>
#include <unistd.h>

#include "devices/file_group.h"
#include "devices/text_file.h"
#include "store/list_file.h"

namespace tarvex {

namespace {

bool Exists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

struct Leftovers {
  std::filesystem::path target;
  std::filesystem::path temp;
  std::filesystem::path backup;
  std::filesystem::path backupTemp;  // a backup copy being written
};

}  // namespace

SaveRecovery RecoverInterruptedSave(const std::filesystem::path& dir) {
  std::array<Leftovers, 3> lists;
  bool anyTemp = false;
  bool anyBackup = false;
  for (int n = 1; n <= 3; ++n) {
    Leftovers& l = lists[n - 1];
    l.target = TextFileWriter::FinalTarget(dir / ListFileName(static_cast<float>(n)));
    l.temp = TextFileWriter::TempPath(l.target);
    l.backup = FileGroupWriter::BackupPath(l.target);
    l.backupTemp = TextFileWriter::TempPath(l.backup);
    anyTemp = anyTemp || Exists(l.temp) || Exists(l.backupTemp);
    anyBackup = anyBackup || Exists(l.backup);
  }
  if (!anyTemp && !anyBackup) return SaveRecovery::Nothing;

  const bool putBack = anyTemp && anyBackup;
  for (Leftovers& l : lists) {
    if (Exists(l.backup)) {
      // A backup that is a second link to the list itself (the save was cut
      // short before that list was replaced) is not moved by rename(): the
      // list is already as it was, and the link is removed below.
      if (putBack) std::rename(l.backup.c_str(), l.target.c_str());
      ::unlink(l.backup.c_str());
    }
    ::unlink(l.temp.c_str());
    ::unlink(l.backupTemp.c_str());
  }
  return putBack ? SaveRecovery::PutBack : SaveRecovery::Cleared;
}

}  // namespace tarvex
