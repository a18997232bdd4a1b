#include "store/save_leftovers.h"

#include <unistd.h>

#include "devices/temp_file.h"
#include "devices/text_file.h"
#include "store/interrupted_save.h"
#include "store/list_backups.h"
#include "store/list_file.h"
#include "store/list_save.h"

namespace tarvex {

namespace {

// A temporary file of a copy into the backups folder: one of a list's
// copies ("DATAn-<day>.LIS", "DATAn-last.LIS" ...) or of the note of a
// save of several lists; other files that end in .tmp are the user's.
bool IsCopyTemp(const std::string& name) {
  const std::size_t lis = name.find(".LIS");
  if (name.rfind("DATA", 0) == 0 && lis != std::string::npos &&
      IsTempFileOf(name, std::string_view(name).substr(0, lis + 4))) {
    return true;
  }
  return IsTempFileOf(name, "LISTS-last.txt");
}

// Temporary files of copies into the backups folder, left by a killed run.
std::vector<std::filesystem::path> BackupTemporaries(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(BackupFolder(dir), ec)) {
    if (IsCopyTemp(entry.path().filename().string())) found.push_back(entry.path());
  }
  return found;
}

}  // namespace

bool SaveLeftoversPresent(const std::filesystem::path& dir) {
  for (int n = 1; n <= 3; ++n) {
    const std::filesystem::path target = TextFileWriter::FinalTarget(dir / ListFileName(n));
    const std::string prefix = target.filename().string() + ".";
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
      if (entry.path().filename().string().rfind(prefix, 0) == 0) return true;
    }
  }
  return LastCopiesPending(dir) || !BackupTemporaries(dir).empty();
}

LeftoversRecovered RecoverSaveLeftovers(const std::filesystem::path& dir) {
  LeftoversRecovered done;
  done.lists = RecoverInterruptedSave(dir);
  done.lastCopies = FinishLastCopies(dir);
  for (const std::filesystem::path& temp : BackupTemporaries(dir)) ::unlink(temp.c_str());
  return done;
}

std::vector<std::string> RecoveryText(const LeftoversRecovered& done) {
  std::vector<std::string> told;
  switch (done.lists) {
    case SaveRecovery::PutBack:
      told.push_back("an interrupted save of several lists was undone: the lists are as before it");
      break;
    case SaveRecovery::Cleared:
      told.push_back("the leftovers of an interrupted save were removed: every list file is whole");
      break;
    case SaveRecovery::Nothing: break;
  }
  if (done.lastCopies) {
    told.push_back("the copies an interrupted save kept for undo were put in order");
  }
  return told;
}

}  // namespace tarvex
