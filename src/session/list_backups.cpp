#include "session/list_backups.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "base/conversions.h"
#include "base/failure.h"
#include "devices/temp_file.h"
#include "session/notices.h"
#include "store/list_file.h"

namespace tarvex {

namespace {

std::string g_day;  // set by tests; empty: the clock's

std::string ListStem(float list) {
  return "DATA" + std::to_string(RoundToWhole(list) == 2 ? 2 : RoundToWhole(list) == 3 ? 3 : 1);
}

[[noreturn]] void Fail(const std::string& what) {
  const int err = errno;
  throw FileFailure(what, err);
}

// Copies `from` (a regular file) to `to` through a synced temporary file,
// so that a backup is always whole. Plain system calls: the backup is not
// part of the save whose steps the fault seam counts.
void CopyFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (in < 0) Fail("open");
  struct stat st {};
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(in);
    errno = EINVAL;
    Fail("not a regular file");
  }
  // A temporary file of this copy's own, created new (see temp_file.h).
  TempFile created;
  try {
    created = CreateTempFile(to, 0600, SystemFileOps());
  } catch (const FileFailure& failure) {
    ::close(in);
    errno = failure.error;
    Fail("create");
  }
  const int out = created.fd;
  const std::filesystem::path& temp = created.path;
  auto failBoth = [&](const char* what) {
    const int err = errno;
    ::close(in);
    ::close(out);
    ::unlink(temp.c_str());
    errno = err;
    Fail(what);
  };
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failBoth("read");
    if (n == 0) break;
    ssize_t done = 0;
    while (done < n) {
      const ssize_t w = ::write(out, buffer + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        if (w == 0) errno = ENOSPC;
        failBoth("write");
      }
      done += w;
    }
  }
  ::fchmod(out, st.st_mode & 0777);
  if (::fsync(out) != 0) failBoth("fsync");
  ::close(in);
  if (::close(out) != 0) {
    ::unlink(temp.c_str());
    Fail("close");
  }
  if (::rename(temp.c_str(), to.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    errno = err;
    Fail("rename");
  }
}

// The backups of one list, oldest first (the date in the name sorts).
std::vector<std::filesystem::path> BackupsOf(const std::filesystem::path& folder,
                                             const std::string& stem) {
  std::vector<std::filesystem::path> found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    // DATAn-YYYY-MM-DD.LIS
    if (name.size() == stem.size() + 15 && name.compare(0, stem.size() + 1, stem + "-") == 0 &&
        name.compare(name.size() - 4, 4, ".LIS") == 0) {
      found.push_back(entry.path());
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace

std::string BackupDay() {
  if (!g_day.empty()) return g_day;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

ScopedBackupDay::ScopedBackupDay(std::string day) : previous_(g_day) { g_day = std::move(day); }

ScopedBackupDay::~ScopedBackupDay() { g_day = previous_; }

std::filesystem::path BackupFolder(const RunState& rs) { return rs.dir / "backups"; }

std::filesystem::path BackupPath(const RunState& rs, float list, const std::string& day) {
  return BackupFolder(rs) / (ListStem(list) + "-" + day + ".LIS");
}

void BackUpListFile(RunState& rs, float list) {
  const std::filesystem::path listFile = rs.File(ListFileName(list));
  std::error_code ec;
  // Nothing to keep without a file (a dangling link too); a pipe or a
  // device is no list to keep.
  if (!std::filesystem::is_regular_file(listFile, ec)) return;
  const std::filesystem::path backup = BackupPath(rs, list, BackupDay());
  if (std::filesystem::exists(backup, ec)) return;  // today's first save kept it already
  try {
    const std::filesystem::path folder = BackupFolder(rs);
    if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) Fail("mkdir");
    CopyFile(listFile, backup);
    std::vector<std::filesystem::path> all = BackupsOf(folder, ListStem(list));
    for (std::size_t i = 0; i + kBackupsKept < all.size(); ++i) ::unlink(all[i].c_str());
  } catch (const RunFailure& failure) {
    BottomRowNotice(rs, "BACKUP NOT MADE: " + FailureReason(failure));
  }
}

}  // namespace tarvex
