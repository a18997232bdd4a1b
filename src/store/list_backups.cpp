/*
 * Keeps dated copies of list files and offers the whole-file reading and writing they need.
 * BackUpListFile leads the daily path: it names the copy by BackupDay, makes the folder, copies
 * the list and then prunes old copies. Both writers go through WriteThroughTemp, which fills a
 * temporary file and renames it over the target. System call errors travel in errno to Fail, which
 * throws them as FileFailure, and BackUpListFile turns that into text for its caller.
 */
#include "store/list_backups.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "base/failure.h"
#include "devices/temp_file.h"

namespace tarvex {

namespace {

std::string g_day;  // set by tests; empty: the clock's

// 1 << 20 is 1048576 bytes; a file of exactly that size is still read.
constexpr std::size_t kLargestList = 1 << 20;

// Callers must leave the cause in errno, as it becomes the error number of the exception.
[[noreturn]] void Fail(const std::string& what) {
  const int err = errno;
  throw FileFailure(what, err);
}

// Writes what `fill` gives to a new temporary file beside `to`, syncs it and
// renames it over `to`.
template <typename Fill>
void WriteThroughTemp(const std::filesystem::path& to, unsigned mode, Fill fill) {
  // A temporary file of this copy's own, created new (see temp_file.h);
  // the system's calls, not the test seam, which counts the list's own steps.
  const TempFile created = CreateTempFile(to, 0600, SystemFileOps());
  const int out = created.fd;
  const std::filesystem::path& temp = created.path;
  auto fail = [&](const char* what) {
    const int err = errno;
    ::close(out);
    ::unlink(temp.c_str());
    // close() and unlink() may change errno, so the cause of the failure is put back before Fail
    // reads it.
    errno = err;
    Fail(what);
  };
  auto write = [&](const char* data, std::size_t size) {
    std::size_t done = 0;
    // write() may take fewer bytes than asked, so the loop goes on from done until everything is
    // out.
    while (done < size) {
      const ssize_t w = ::write(out, data + done, size - done);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        // A write of nothing sets no errno, so a full disk is reported in its place.
        if (w == 0) errno = ENOSPC;
        fail("write");
      }
      done += static_cast<std::size_t>(w);
    }
  };
  try {
    fill(write);
  } catch (...) {
    ::close(out);
    ::unlink(temp.c_str());
    throw;
  }
  ::fchmod(out, mode & 0777);
  // The data must reach the disk before the rename, or a power cut could leave the final name on
  // an incomplete file.
  if (::fsync(out) != 0) fail("fsync");
  if (::close(out) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    errno = err;
    Fail("close");
  }
  // rename() replaces the target in one step, so a reader finds either the old file or the new
  // one.
  if (::rename(temp.c_str(), to.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    errno = err;
    Fail("rename");
  }
}

// The daily backups of one list, oldest first (the date in the name sorts).
std::vector<std::filesystem::path> DailyBackupsOf(const std::filesystem::path& folder,
                                                  const std::string& stem) {
  // A folder that cannot be opened gives an empty list, not a failure.
  std::vector<std::filesystem::path> found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    // DATAn-YYYY-MM-DD.LIS
    if (name.size() == stem.size() + 15 && name.compare(0, stem.size() + 1, stem + "-") == 0 &&
        name.compare(name.size() - 4, 4, ".LIS") == 0 && name[stem.size() + 5] == '-') {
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

std::string BackupTime() {
  if (!g_day.empty()) return "120000";
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%H%M%S", &local);
  return text;
}

// The old value is saved before it is replaced, so nested scopes each restore the day they found.
ScopedBackupDay::ScopedBackupDay(std::string day) : previous_(g_day) { g_day = std::move(day); }

ScopedBackupDay::~ScopedBackupDay() { g_day = previous_; }

std::filesystem::path BackupFolder(const std::filesystem::path& dir) { return dir / "backups"; }

std::string ListStem(int list) {
  return "DATA" + std::to_string(list == 2 || list == 3 ? list : 1);
}

std::filesystem::path BackupPath(const std::filesystem::path& dir, int list,
                                 const std::string& day) {
  return BackupFolder(dir) / (ListStem(list) + "-" + day + ".LIS");
}

std::filesystem::path LastCopyPath(const std::filesystem::path& dir, int list) {
  return BackupFolder(dir) / (ListStem(list) + "-last.LIS");
}

void MakeBackupFolder(const std::filesystem::path& dir) {
  const std::filesystem::path folder = BackupFolder(dir);
  // A folder that is already there is fine, but EEXIST also comes for a plain file of that name,
  // so the type is checked below.
  if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) Fail("mkdir");
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) Fail("stat");
  if (!S_ISDIR(st.st_mode)) {
    errno = ENOTDIR;
    Fail("backups");
  }
}

void CopyWholeFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  // O_NONBLOCK keeps the open from waiting for a writer when the path is a pipe; fstat() then
  // turns the pipe away.
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (in < 0) Fail("open");
  struct stat st {};
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(in);
    errno = EINVAL;
    Fail("not a regular file");
  }
  try {
    WriteThroughTemp(to, st.st_mode, [&](auto write) {
      char buffer[16384];
      for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // This throw passes through WriteThroughTemp, which removes the temporary file, and then
        // through the catch below, which closes the source.
        if (n < 0) Fail("read");
        if (n == 0) break;
        write(buffer, static_cast<std::size_t>(n));
      }
    });
  } catch (...) {
    ::close(in);
    throw;
  }
  ::close(in);
}

void WriteWholeFile(const std::filesystem::path& to, const std::string& bytes, unsigned mode) {
  WriteThroughTemp(to, mode, [&](auto write) { write(bytes.data(), bytes.size()); });
}

std::optional<std::string> ReadSmallFile(const std::filesystem::path& path) {
  const int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (in < 0) {
    if (errno == ENOENT) return std::nullopt;
    Fail("open");
  }
  struct stat st {};
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<std::uintmax_t>(st.st_size) > kLargestList) {
    ::close(in);
    // st starts zeroed, so a failed fstat() counts as not regular and gives EINVAL; a regular file
    // gets here only by its size.
    errno = S_ISREG(st.st_mode) ? EFBIG : EINVAL;
    Fail("read");
  }
  std::string bytes;
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      ::close(in);
      errno = err;
      Fail("read");
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
    // Checked again while reading, since the file may grow after fstat().
    if (bytes.size() > kLargestList) {
      ::close(in);
      errno = EFBIG;
      Fail("read");
    }
  }
  ::close(in);
  return bytes;
}

std::optional<std::string> BackUpListFile(const std::filesystem::path& dir, int list,
                                          const std::filesystem::path& listFile) {
  std::error_code ec;
  // Nothing to keep without a file (a dangling link too); a pipe or a
  // device is no list to keep.
  if (!std::filesystem::is_regular_file(listFile, ec)) return std::nullopt;
  const std::filesystem::path backup = BackupPath(dir, list, BackupDay());
  if (std::filesystem::exists(backup, ec)) return std::nullopt;  // today's first save kept it
  try {
    MakeBackupFolder(dir);
    CopyWholeFile(listFile, backup);
    std::vector<std::filesystem::path> all = DailyBackupsOf(BackupFolder(dir), ListStem(list));
    // Runs after the copy, so a failed copy removes no older backup. With 12 files, i takes 0 and
    // 1 and the two oldest go; adding to i instead of subtracting from size() avoids unsigned
    // wraparound when there are fewer than ten.
    for (std::size_t i = 0; i + kBackupsKept < all.size(); ++i) ::unlink(all[i].c_str());
  } catch (const FileFailure& failure) {
    return std::string(std::strerror(failure.error));
  }
  // No value also stands for the early returns above, so it means no failure, not that a copy was
  // made.
  return std::nullopt;
}

}  // namespace tarvex
