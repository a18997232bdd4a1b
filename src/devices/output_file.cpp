#include "devices/output_file.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/failure.h"
#include "devices/file_ops.h"
#include "devices/temp_file.h"
#include "devices/text_file.h"

namespace tarvex {

namespace {

constexpr std::size_t kWriteChunk = 65536;

// The temporary files being written, as a signal handler can read them.
struct TempSlot {
  std::atomic<bool> used{false};
  char path[PATH_MAX] = {};
};
TempSlot g_temps[4];

int HoldTemp(const std::filesystem::path& path) {
  const std::string& text = path.native();
  if (text.size() >= PATH_MAX) return -1;
  for (int i = 0; i < 4; ++i) {
    bool expected = false;
    if (g_temps[i].used.load() || !g_temps[i].used.compare_exchange_strong(expected, true))
      continue;
    // A free slot's path is empty: its first byte goes in last, so that a
    // handler never reads half a path.
    std::memcpy(g_temps[i].path + 1, text.c_str() + 1, text.size());
    std::atomic_signal_fence(std::memory_order_seq_cst);
    g_temps[i].path[0] = text[0];
    return i;
  }
  return -1;
}

void ReleaseTemp(int slot) {
  if (slot < 0) return;
  g_temps[slot].path[0] = '\0';
  std::atomic_signal_fence(std::memory_order_seq_cst);
  g_temps[slot].used.store(false);
}

// The file that writing to `path` makes or replaces: for a link, the file
// it leads to, also when that is not there yet (a dangling link is followed
// as the shell's ">" follows it).
std::filesystem::path LinkTarget(const std::filesystem::path& path) {
  std::filesystem::path target = TextFileWriter::FinalTarget(path);
  std::error_code ec;
  for (int hops = 0;
       hops < 40 && std::filesystem::is_symlink(std::filesystem::symlink_status(target, ec));
       ++hops) {
    const std::filesystem::path next = std::filesystem::read_symlink(target, ec);
    if (ec) break;
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  return target.lexically_normal();
}

}  // namespace

void RemoveOutputTemporaries() noexcept {
  for (TempSlot& slot : g_temps) {
    if (slot.used.load() && slot.path[0] != '\0') ::unlink(slot.path);
  }
}

OutputFile::OutputFile(std::filesystem::path path) : name_(std::move(path)) {
  FileOps& ops = ActiveFileOps();
  if (name_ == "-") {
    // What the C library holds for standard output goes first.
    std::fflush(stdout);
    fd_ = STDOUT_FILENO;
    return;
  }
  target_ = LinkTarget(name_);
  struct stat old {};
  const bool hadOld = ::stat(target_.c_str(), &old) == 0;
  if (hadOld && !S_ISREG(old.st_mode)) {
    // A device or a FIFO takes the bytes as they come; a folder fails here.
    do {
      fd_ = ops.Open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY, 0);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) Fail(errno);
    ownsFd_ = true;
    return;
  }
  if (hadOld && !MayReplaceFile(target_, old)) Fail(EACCES);
  try {
    TempFile temp = CreateTempFile(target_);
    fd_ = temp.fd;
    temp_ = std::move(temp.path);
    slot_ = HoldTemp(temp_);
  } catch (const FileFailure& failure) {
    Fail(failure.error);
  }
  ownsFd_ = true;
  if (hadOld) KeepOwnerAndMode(fd_, old);
}

OutputFile::~OutputFile() {
  if (!done_) Discard();
}

void OutputFile::Discard() {
  FileOps& ops = ActiveFileOps();
  if (ownsFd_ && fd_ >= 0) ops.Close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ops.Unlink(temp_.c_str());
  ReleaseTemp(slot_);
  slot_ = -1;
  done_ = true;
}

void OutputFile::Fail(int error) {
  Discard();
  const std::string name = name_ == "-" ? "standard output" : name_.string();
  throw FileFailure("cannot write " + name + ": " + std::strerror(error), error);
}

void OutputFile::Write(std::string_view bytes) {
  if (done_) throw RunFailure("cannot write " + name_.string() + ": the output is closed");
  buffer_.append(bytes);
  if (buffer_.size() >= kWriteChunk) Flush();
}

void OutputFile::Flush() {
  FileOps& ops = ActiveFileOps();
  std::size_t written = 0;
  while (written < buffer_.size()) {
    const ssize_t n = ops.Write(fd_, buffer_.data() + written, buffer_.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(errno);
    if (n == 0) Fail(ENOSPC);
    written += static_cast<std::size_t>(n);
  }
  buffer_.clear();
}

void OutputFile::Commit() {
  if (done_) throw RunFailure("cannot write " + name_.string() + ": the output is closed");
  FileOps& ops = ActiveFileOps();
  Flush();
  if (temp_.empty()) {
    if (ownsFd_) {
      const int fd = fd_;
      fd_ = -1;  // closed whether or not close reports an error
      if (ops.Close(fd) != 0) Fail(errno);
    }
    done_ = true;
    return;
  }
  if (ops.Fsync(fd_) != 0) Fail(errno);
  const int fd = fd_;
  fd_ = -1;
  if (ops.Close(fd) != 0) Fail(errno);
  if (ops.Rename(temp_.c_str(), target_.c_str()) != 0) Fail(errno);
  ReleaseTemp(slot_);
  slot_ = -1;
  done_ = true;
  // The file is in place; a folder that cannot be synced fails nothing.
  std::filesystem::path folder = target_.parent_path();
  if (folder.empty()) folder = ".";
  ops.SyncDirectory(folder.c_str());
}

}  // namespace tarvex
