#include "devices/printer.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/failure.h"

namespace tarvex {

Printer::Printer(std::filesystem::path spool) : spool_(std::move(spool)) {}

namespace {
// Gathered bytes beyond this are written out at once.
constexpr std::size_t kGatherLimit = 64 * 1024;
}  // namespace

Printer::~Printer() {
  try {
    Flush();
  } catch (const RunFailure&) {
    // Nothing to report to at the end of the run.
  }
  CloseFile();
}

void Printer::CloseFile() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void Printer::Close() {
  // Closes the descriptor even when Flush throws.
  struct Closing {
    Printer& p;
    ~Closing() { p.CloseFile(); }
  } closing{*this};
  Flush();
}

void Printer::Fail(const std::string& prefix, const std::string& reason) {
  pending_.clear();
  printout_.clear();
  CloseFile();
  failure_ = reason;
  throw RunFailure(prefix + reason);
}

void Printer::Open() {
  constexpr const char* kUnavailable = "Device unavailable: ";
  constexpr const char* kNotRegular = "not a regular file";
  // A name that is there must be a regular file (or a link to one) before
  // it is opened at all: opening a device may do something of its own.
  struct stat st {};
  if (::stat(spool_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) Fail(kUnavailable, kNotRegular);
  // Without blocking, in case a pipe took the name meanwhile; then checked
  // again on what was opened.
  do {
    fd_ = ::open(spool_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOCTTY,
                 0644);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) Fail(kUnavailable, std::strerror(errno));
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) Fail(kUnavailable, kNotRegular);
}

void Printer::Write(std::string_view bytes) {
  if (fd_ < 0) Open();
  pending_.append(bytes);
  printout_.append(bytes);
  if (pending_.size() >= kGatherLimit) Flush();
}

void Printer::Flush() {
  std::string_view bytes = pending_;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("Device fault: ", std::strerror(errno));
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  pending_.clear();
}

void Printer::PrintText(std::string_view text) {
  Write(text);
  column_ += static_cast<int>(text.size());
}

void Printer::EndLine() {
  Write("\r\n");
  column_ = 1;
}

void Printer::FormFeed() {
  Write("\f");
  EndLine();
  Flush();
}

// Goes around PrintText, so the column stays where it was.
void Printer::SendBytes(std::string_view bytes) { Write(bytes); }

}  // namespace tarvex
