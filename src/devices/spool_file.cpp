/*
 * Turns a spool on disk into printer pages with one block of raw bytes in memory at a time. The
 * constructor opens and checks the file and sets left_, the bytes it may still read. Next then
 * alternates between draining the splitter and reading another block. unread_ is a view into
 * buffer_, so a block must be used up before the next read overwrites it.
 */
#include "devices/spool_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "base/failure.h"

namespace tarvex {

namespace {
constexpr std::size_t kBlock = 64 * 1024;
}  // namespace

SpoolFileReader::SpoolFileReader(const std::filesystem::path& path) : path_(path) {
  // The destructor does not run for a constructor that throws, so the descriptor is closed here
  // first.
  auto fail = [&](const std::string& reason) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    throw RunFailure("cannot read " + path_.string() + ": " + reason);
  };
  // Without blocking, so that a pipe with no writer cannot hang the
  // command; what was opened is then checked.
  do {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) fail(std::strerror(errno));
  struct stat st {};
  if (::fstat(fd_, &st) != 0) fail(std::strerror(errno));
  if (!S_ISREG(st.st_mode)) fail("not a regular file");
  device_ = static_cast<std::uintmax_t>(st.st_dev);
  inode_ = static_cast<std::uintmax_t>(st.st_ino);
  size_ = static_cast<std::uintmax_t>(st.st_size);
  left_ = size_;
  if (left_ > kMaxSpoolBytes) fail("larger than " + std::to_string(kMaxSpoolBytes >> 20) + " MB");
  buffer_.resize(kBlock);
}

SpoolFileReader::~SpoolFileReader() {
  if (fd_ >= 0) ::close(fd_);
}

void SpoolFileReader::StartAt(std::uintmax_t offset) {
  // Clamped so that the subtraction below cannot wrap: offset 500 in a 300-byte file becomes 300
  // and leaves nothing to read.
  offset = std::min(offset, size_);
  if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) {
    throw RunFailure("cannot read " + path_.string() + ": " + std::strerror(errno));
  }
  start_ = offset;
  left_ = size_ - offset;
}

std::optional<SpoolPage> SpoolFileReader::Next() {
  for (;;) {
    if (auto page = splitter_.Take(unread_)) return page;
    // Finish gives one page a call, so later calls come through here again until it has none left.
    if (left_ == 0 || fd_ < 0) return splitter_.Finish();
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uintmax_t>(left_, buffer_.size()));
    const ssize_t n = ::read(fd_, buffer_.data(), want);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw RunFailure("cannot read " + path_.string() + ": " + std::strerror(errno));
    if (n == 0) {
      left_ = 0;  // the file was cut short meanwhile
      continue;
    }
    left_ -= static_cast<std::uintmax_t>(n);
    unread_ = std::string_view(buffer_.data(), static_cast<std::size_t>(n));
  }
}

}  // namespace tarvex
