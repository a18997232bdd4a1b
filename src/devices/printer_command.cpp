/*
 * Runs the user's print command on a printout, settles its time limit and picks a printer name out
 * of its text.
 */
#include "devices/printer_command.h"

#include <sstream>

#include "base/failure.h"

namespace tarvex {

PrinterCommandResult RunPrinterCommand(const std::string& command, std::string_view bytes,
                                       std::chrono::milliseconds timeout, const CommandWait& wait) {
  return RunCommandWithInput(command, bytes, timeout, wait);
}

std::chrono::milliseconds PrinterTimeoutFromEnvironment(const std::optional<std::string>& text) {
  // Unset and empty both give the 60-second default; other text must parse.
  if (!text || text->empty()) return kDefaultCommandTimeout;
  const auto seconds = CommandTimeoutFromText(*text);
  if (!seconds) {
    throw RunFailure(
        "TARVEX_PRINTER_TIMEOUT must be a whole number of seconds from 1 to 86400, "
        "not \"" +
        *text + "\"");
  }
  return *seconds;
}

// Splits at whitespace, without shell quoting. "lp -d office" and "lp -doffice" both give
// "office"; "lp -d" with nothing after it falls back to "lp", and an empty command gives an empty
// name.
std::string PrinterName(const std::string& command) {
  std::istringstream words(command);
  std::string word;
  std::string first;
  while (words >> word) {
    if (first.empty()) first = word;
    if (word == "-d" || word == "-P") {
      if (words >> word) return word;
    } else if (word.size() > 2 && (word.rfind("-d", 0) == 0 || word.rfind("-P", 0) == 0)) {
      return word.substr(2);
    }
  }
  return first;
}

}  // namespace tarvex
