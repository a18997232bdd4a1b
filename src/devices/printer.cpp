/*
 * Gathers printer bytes in memory and appends them to a spool file that is opened on the first
 * write. Text, line ends and raw bytes all pass through Write, which also keeps a second copy for
 * TakePrintout. Bytes are pending only while the file is open, so Flush with no open file has
 * nothing to do.
 */
#include "devices/printer.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

void Printer::Write(std::string_view bytes) {
  if (fd_ < 0) {
    fd_ = ::open(spool_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ < 0) throw RunFailure(std::string("Device unavailable: ") + std::strerror(errno));
  }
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
      // Saved first, because closing the file may change errno.
      const int err = errno;
      pending_.clear();
      CloseFile();
      throw RunFailure(std::string("Device fault: ") + std::strerror(err));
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
