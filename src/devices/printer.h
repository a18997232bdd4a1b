// The line printer: a spool file in the working directory that receives the
// bytes a printer on the first parallel port would get, appended.
//
// The bytes are gathered and written out together: at a form feed, when the
// spool is closed (the main menu), and before the program waits (Flush).
//
// The spool is only ever a regular file (or a name not there yet, which is
// created): it is opened without blocking and checked, so that a pipe, a
// device or a folder under its name is a printer that is not ready, at
// once and every time, as is a spool that cannot be written.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/print_target.h"

namespace tarvex {

class Printer : public PrintTarget {
 public:
  explicit Printer(std::filesystem::path spool);
  ~Printer() override;
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // Writes the text; a spool that cannot be opened or written throws
  // RunFailure (the printer is not ready).
  void PrintText(std::string_view text) override;
  // Carriage return and line feed.
  void EndLine() override;
  int Column() const override { return column_; }
  // Character 12, then the line ends.
  void FormFeed();
  // Raw bytes that do not move the column (printer control sequences).
  void SendBytes(std::string_view bytes);
  // Writes out the bytes gathered so far; a spool that cannot be written
  // throws RunFailure (the bytes not written are dropped).
  void Flush();
  // Writes out what is gathered and closes the spool; the next item opens
  // it again. Throws as Flush does.
  void Close();

  const std::filesystem::path& SpoolPath() const { return spool_; }

  // The bytes sent since the last call: the printout that a print command
  // gets when the main menu shows again.
  // A failure drops the printout it cut short.
  std::string TakePrintout() { return std::exchange(printout_, {}); }
  // Why the spool failed since the last call (the system's reason, or "not
  // a regular file"), if it did.
  std::optional<std::string> TakeFailure() { return std::exchange(failure_, std::nullopt); }

 private:
  void Write(std::string_view bytes);
  void Open();
  void CloseFile();
  // Notes the failure, drops what is gathered and the printout, and throws.
  [[noreturn]] void Fail(const std::string& prefix, const std::string& reason);
  std::filesystem::path spool_;
  int fd_ = -1;
  std::string pending_;   // bytes not yet written to the spool
  std::string printout_;  // bytes sent since the last TakePrintout
  std::optional<std::string> failure_;
  int column_ = 1;
};

}  // namespace tarvex
