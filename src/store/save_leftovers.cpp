#include "store/save_leftovers.h"

#include <unistd.h>

#include "devices/text_file.h"
#include "store/interrupted_save.h"
#include "store/list_backups.h"
#include "store/list_file.h"
#include "store/list_save.h"

namespace tarvex {

namespace {

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Temporary files of copies into the backups folder, left by a killed run.
std::vector<std::filesystem::path> BackupTemporaries(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(BackupFolder(dir), ec)) {
    if (EndsWith(entry.path().filename().string(), ".tmp")) found.push_back(entry.path());
  }
  return found;
}

}  // namespace

bool SaveLeftoversPresent(const std::filesystem::path& dir) {
  for (int n = 1; n <= 3; ++n) {
    const std::filesystem::path target =
        TextFileWriter::FinalTarget(dir / ListFileName(static_cast<float>(n)));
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
