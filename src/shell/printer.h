// The line printer: a spool file in the working directory that receives the
// bytes a printer on the first parallel port would get, appended.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "shell/print_target.h"

namespace tarvex {

class Printer : public PrintTarget {
 public:
  explicit Printer(std::filesystem::path spool);
  ~Printer() override;
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // Writes the text; a spool that cannot be opened or written throws RunFailure.
  void PrintText(std::string_view text) override;
  // Carriage return and line feed.
  void EndLine() override;
  int Column() const override { return column_; }
  // Character 12, then the line ends.
  void FormFeed();
  // Raw bytes that do not move the column (printer control sequences).
  void SendBytes(std::string_view bytes);
  // Closes the spool; the next item opens it again.
  void Close();

  const std::filesystem::path& SpoolPath() const { return spool_; }

 private:
  void Write(std::string_view bytes);
  std::filesystem::path spool_;
  int fd_ = -1;
  int column_ = 1;
};

}  // namespace tarvex
