#include "store/interrupted_save.h"

#include <array>
#include <set>
#include <string>
#include <vector>

#include "devices/file_group.h"
#include "devices/file_ops.h"
#include "devices/temp_file.h"
#include "devices/text_file.h"
#include "store/list_file.h"

namespace tarvex {

namespace {

namespace fs = std::filesystem;

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

fs::path FolderOf(const fs::path& file) {
  const fs::path folder = file.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

// The names in `folder` that `keep` picks, in the order of their names.
template <class Keep>
std::vector<fs::path> FilesIn(const fs::path& folder, Keep keep) {
  std::set<fs::path> found;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (keep(it->path().filename().string())) found.insert(it->path());
  }
  return {found.begin(), found.end()};
}

struct Leftovers {
  fs::path target;
  fs::path backup;
  std::vector<fs::path> temps;  // the list's temporaries and those of its backup copy
};

// A temporary of a daily backup's copy: "DATAn-<day>.LIS" and a temporary
// ending.
bool IsBackupCopyTemp(const std::string& name) {
  const std::size_t lis = name.find(".LIS");
  return name.rfind("DATA", 0) == 0 && lis != std::string::npos &&
         IsTempFileOf(name, std::string_view(name).substr(0, lis + 4));
}

}  // namespace

SaveRecovery RecoverInterruptedSave(const fs::path& dir) {
  std::array<Leftovers, 3> lists;
  bool anyTemp = false;
  bool anyBackup = false;
  for (int n = 1; n <= 3; ++n) {
    Leftovers& l = lists[n - 1];
    l.target = TextFileWriter::FinalTarget(dir / ListFileName(n));
    l.backup = FileGroupWriter::BackupPath(l.target);
    const std::string listName = l.target.filename().string();
    const std::string backupName = l.backup.filename().string();
    l.temps = FilesIn(FolderOf(l.target), [&](const std::string& name) {
      return IsTempFileOf(name, listName) || IsTempFileOf(name, backupName);
    });
    anyTemp = anyTemp || !l.temps.empty();
    anyBackup = anyBackup || Exists(l.backup);
  }

  FileOps& ops = ActiveFileOps();
  SaveRecovery result = SaveRecovery::Nothing;
  if (anyTemp || anyBackup) {
    // Temporaries and backups together: a save of several lists was cut
    // between its renames, and every list gets its old file back.
    // Temporaries alone: a save cut short before its rename, the lists are
    // whole. Backups alone: every rename was done, the backups are of no use.
    const bool putBack = anyTemp && anyBackup;
    result = putBack ? SaveRecovery::PutBack : SaveRecovery::Cleared;
    // The backups first, the temporaries after them: a kill on the way
    // leaves temporaries as long as a backup still waits, so that the next
    // start goes on by the same rule.
    for (const Leftovers& l : lists) {
      if (!Exists(l.backup)) continue;
      // A backup that is a second link to the list itself (the save was cut
      // short before that list was replaced) is not moved by rename(): the
      // list is already as it was, and the link is removed next.
      if (putBack) ops.Rename(l.backup.c_str(), l.target.c_str());
      ops.Unlink(l.backup.c_str());
    }
    if (putBack) {
      for (const Leftovers& l : lists) ops.SyncDirectory(FolderOf(l.target).c_str());
    }
    for (const Leftovers& l : lists) {
      for (const fs::path& temp : l.temps) ops.Unlink(temp.c_str());
    }
  }
  // Copies of the daily backups cut short (backups/ beside the lists).
  for (const fs::path& temp : FilesIn(dir / "backups", IsBackupCopyTemp)) ops.Unlink(temp.c_str());
  return result;
}

}  // namespace tarvex
