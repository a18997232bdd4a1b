#include "devices/output_file.h"

#include <cerrno>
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
}  // namespace

OutputFile::OutputFile(std::filesystem::path path) : name_(std::move(path)) {
  FileOps& ops = ActiveFileOps();
  if (name_ == "-") {
    // What the C library holds for standard output goes first.
    std::fflush(stdout);
    fd_ = STDOUT_FILENO;
    return;
  }
  target_ = TextFileWriter::FinalTarget(name_);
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
  done_ = true;
  // The file is in place; a folder that cannot be synced fails nothing.
  std::filesystem::path folder = target_.parent_path();
  if (folder.empty()) folder = ".";
  ops.SyncDirectory(folder.c_str());
}

}  // namespace tarvex
