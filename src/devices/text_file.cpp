#include "devices/text_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/conversions.h"
#include "base/failure.h"
#include "devices/file_ops.h"
#include "devices/temp_file.h"

namespace tarvex {

namespace {
constexpr std::size_t kWriteChunk = 4096;
}  // namespace

// ---- reading --------------------------------------------------------------

TextFileReader::TextFileReader(const std::filesystem::path& path) {
  // Opened without blocking, so that a pipe with no writer cannot hang the
  // program, and read only when it is a regular file: a device such as
  // /dev/zero would never end.
  do {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) {
    const int err = errno;
    // A file that is there but may not be read is not "not found".
    if (err == EACCES || err == EPERM) throw FileFailure(std::strerror(err), err);
    throw FileFailure(std::string("File not found: ") + std::strerror(err), err);
  }
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    Close();
    throw FileFailure("Bad file name: not a regular file", EINVAL);
  }
  size_ = static_cast<std::uintmax_t>(st.st_size);
  const int flags = ::fcntl(fd_, F_GETFL);
  if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
}

TextFileReader::~TextFileReader() { Close(); }

void TextFileReader::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  pos_ = length_ = 0;
}

int TextFileReader::Peek() {
  if (pos_ < length_) return static_cast<unsigned char>(buffer_[pos_]);
  if (fd_ < 0) return -1;
  for (;;) {
    const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw RunFailure(std::string("Device I/O error: ") + std::strerror(errno));
    pos_ = 0;
    length_ = static_cast<std::size_t>(n);
    break;
  }
  return length_ > 0 ? static_cast<unsigned char>(buffer_[0]) : -1;
}

int TextFileReader::Get() {
  const int c = Peek();
  if (c >= 0) ++pos_;
  return c;
}

bool TextFileReader::AtEnd() { return Peek() < 0; }

bool TextFileReader::AtLineEnd() {
  const int c = Peek();
  return c == '\r' || c == '\n';
}

void TextFileReader::SkipLineEnd() {
  SkipTextLineEnd([this] { return Peek(); }, [this] { return Get(); });
}

void TextFileReader::SkipBlanks() {
  while (Peek() == ' ') Get();
}

void TextFileReader::FailIfAtEnd() {
  if (AtEnd()) throw RunFailure("Input past end");
}

std::string TextFileReader::ReadFileLine() {
  FailIfAtEnd();
  return TakeTextLine([this] { return Peek(); }, [this] { return Get(); });
}

std::string TextFileReader::ReadItem() {
  FailIfAtEnd();
  SkipBlanks();
  std::string item;
  if (Peek() == '"') {
    Get();
    while (Peek() >= 0 && Peek() != '"' && !AtLineEnd()) item.push_back(static_cast<char>(Get()));
    if (Peek() == '"') {
      Get();
      while (Peek() >= 0 && Peek() != ',' && !AtLineEnd()) Get();
    }
  } else {
    while (Peek() >= 0 && Peek() != ',' && !AtLineEnd()) item.push_back(static_cast<char>(Get()));
  }
  if (Peek() == ',') {
    Get();
  } else {
    SkipLineEnd();
  }
  return item;
}

std::string TextFileReader::ReadNumberItem() {
  FailIfAtEnd();
  SkipBlanks();
  std::string item;
  while (Peek() >= 0 && Peek() != ' ' && Peek() != ',' && !AtLineEnd()) {
    item.push_back(static_cast<char>(Get()));
  }
  SkipBlanks();
  if (Peek() == ',') {
    Get();
  } else {
    SkipLineEnd();
  }
  return item;
}

float TextFileReader::ReadNumber() { return TextToNumber(ReadNumberItem()); }

// ---- writing --------------------------------------------------------------

std::filesystem::path TextFileWriter::TempPath(const std::filesystem::path& target) {
  std::filesystem::path temp = target;
  temp += ".tmp";
  return temp;
}

bool MayReplaceFile(const std::filesystem::path& target, const struct stat& st) {
  return ::access(target.c_str(), W_OK) == 0 && (st.st_mode & 0222) != 0;
}

std::filesystem::path TextFileWriter::FinalTarget(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec))) return path;
  std::filesystem::path resolved = std::filesystem::weakly_canonical(path, ec);
  return ec ? path : resolved;
}

void KeepOwnerAndMode(int fd, const struct stat& old) {
  // As far as the process may give them; owner first: a change of owner
  // clears the set-id bits.
  if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
    [[maybe_unused]] const int ignored = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  }
  ::fchmod(fd, old.st_mode & 07777);
}

TextFileWriter::TextFileWriter(std::filesystem::path path) : target_(FinalTarget(std::move(path))) {
  struct stat old {};
  const bool hadOld = ::stat(target_.c_str(), &old) == 0;
  if (hadOld && !MayReplaceFile(target_, old)) {
    throw FileFailure("Path/File access error: " + target_.filename().string(), EACCES);
  }
  // A temporary file of this writer's own: another save of the same file
  // at the same time has its own, and a file or link planted under a
  // temporary name is never written through. Nothing is created on failure.
  TempFile temp = CreateTempFile(target_);
  fd_ = temp.fd;
  temp_ = std::move(temp.path);
  // The new file takes the old one's owner, group and permissions.
  if (hadOld) KeepOwnerAndMode(fd_, old);
}

TextFileWriter::~TextFileWriter() {
  if (!committed_) Discard();
}

void TextFileWriter::Discard() {
  FileOps& ops = ActiveFileOps();
  if (fd_ >= 0) ops.Close(fd_);
  fd_ = -1;
  ops.Unlink(temp_.c_str());
}

void TextFileWriter::Fail(const std::string& what, int error) {
  Discard();
  committed_ = true;  // nothing left to clean up
  throw FileFailure(what + ": " + std::strerror(error), error);
}

void TextFileWriter::PrintText(std::string_view text) {
  if (committed_ || fd_ < 0) throw RunFailure("Bad file mode");
  buffer_.append(text);
  column_ += static_cast<int>(text.size());
  if (buffer_.size() >= kWriteChunk) Flush();
}

void TextFileWriter::EndLine() {
  PrintText("\r\n");
  column_ = 1;
}

void TextFileWriter::Flush() {
  FileOps& ops = ActiveFileOps();
  std::size_t done = 0;
  while (done < buffer_.size()) {
    const ssize_t n = ops.Write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(errno == ENOSPC ? "Disk full" : "Device I/O error", errno);
    if (n == 0) Fail("Disk full", ENOSPC);
    done += static_cast<std::size_t>(n);
  }
  buffer_.clear();
}

void TextFileWriter::Finish() {
  if (committed_ || finished_ || fd_ < 0) throw RunFailure("Bad file mode");
  FileOps& ops = ActiveFileOps();
  Flush();
  if (ops.Fsync(fd_) != 0) Fail("Device I/O error", errno);
  const int fd = fd_;
  fd_ = -1;  // closed whether or not close reports an error
  if (ops.Close(fd) != 0) Fail("Device I/O error", errno);
  finished_ = true;
}

void TextFileWriter::Commit() {
  if (committed_) throw RunFailure("Bad file mode");
  if (!finished_) Finish();
  FileOps& ops = ActiveFileOps();
  if (ops.Rename(temp_.c_str(), target_.c_str()) != 0) {
    Fail("Path/File access error", errno);
  }
  committed_ = true;
  // The rename itself is made durable: without the folder synced, a power
  // cut right after the save could bring the old file back. The file is in
  // place by now, so a folder that cannot be synced fails nothing.
  std::filesystem::path folder = target_.parent_path();
  if (folder.empty()) folder = ".";
  ops.SyncDirectory(folder.c_str());
}

}  // namespace tarvex
