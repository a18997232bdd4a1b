// An output file of a command (an export, a chart, a PDF), written like the
// list files: a failure never leaves part of the new text in place of the
// old file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tarvex {

// A regular file, or a name that is not there yet, is written to a
// temporary file of its own beside it (see temp_file.h), synced and renamed
// over it by Commit(). A link is followed to its target; an existing file
// keeps its mode (and, where the process may, its owner and group), a new
// one gets the mode the umask gives; a file the user may not write is not
// replaced. "-" (standard output) and a name that is there and is not a
// regular file (/dev/null, /dev/full, a FIFO) are written directly.
//
// Every write, sync, close and rename is checked: a failure throws
// FileFailure "cannot write NAME: <the system's reason>" and removes the
// temporary file, so an old regular file stays as it was. So does
// destroying the output before Commit().
class OutputFile {
 public:
  explicit OutputFile(std::filesystem::path path);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void Write(std::string_view bytes);
  // Writes out what is buffered and puts the file in place.
  void Commit();

  // The name as given.
  const std::filesystem::path& Name() const { return name_; }
  // True when written directly (standard output, a device, a FIFO).
  bool Direct() const { return temp_.empty(); }

 private:
  void Flush();
  [[noreturn]] void Fail(int error);
  void Discard();

  std::filesystem::path name_;
  std::filesystem::path target_;
  std::filesystem::path temp_;  // empty when written directly
  int slot_ = -1;               // where RemoveOutputTemporaries() finds temp_
  int fd_ = -1;
  bool ownsFd_ = false;
  bool done_ = false;
  std::string buffer_;
};

// Removes the temporary files of the outputs being written, for a signal
// handler that ends the process: only async-signal-safe calls.
void RemoveOutputTemporaries() noexcept;

}  // namespace tarvex
