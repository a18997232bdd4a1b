// Hands a finished printout to a system print command (TARVEX_PRINTER, for
// example "lp -d office"): the command runs under /bin/sh with the bytes on
// its standard input; what it writes goes nowhere near the screen.
#pragma once

#include <string>
#include <string_view>

namespace tarvex {

struct PrinterCommandResult {
  bool ok = false;
  // Why it failed: the command's first line of error output, else how it
  // ended ("EXIT STATUS 1", "SIGNAL 9", the system's reason).
  std::string reason;
};

// Runs `command` with `bytes` on its standard input and waits for it.
PrinterCommandResult RunPrinterCommand(const std::string& command, std::string_view bytes);

// The name a printout is said to have gone to: the queue after -d or -P
// ("lp -d office" gives "office"), else the command's first word.
std::string PrinterName(const std::string& command);

}  // namespace tarvex
