// Hands a finished printout to a system print command (TARVEX_PRINTER, for
// example "lp -d office"): the command runs under /bin/sh with the bytes on
// its standard input (bounded_command.h); what it writes goes nowhere near
// the screen.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "devices/bounded_command.h"

namespace tarvex {

using PrinterCommandResult = CommandResult;

// Runs `command` with `bytes` on its standard input and waits for it, at
// most `timeout`.
PrinterCommandResult RunPrinterCommand(const std::string& command, std::string_view bytes,
                                       std::chrono::milliseconds timeout = kDefaultCommandTimeout,
                                       const CommandWait& wait = PlainCommandWait);

// The time limit of the printer command (and the import's notify command)
// from the text of TARVEX_PRINTER_TIMEOUT: the default when it is unset or
// empty. Any text that is no number of seconds from 1 to 86400 throws
// RunFailure with the line that says so.
std::chrono::milliseconds PrinterTimeoutFromEnvironment(const std::optional<std::string>& text);

// The name a printout is said to have gone to: the queue after -d or -P
// ("lp -d office" gives "office"), else the command's first word.
std::string PrinterName(const std::string& command);

}  // namespace tarvex
