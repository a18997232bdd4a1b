// A command of the user's (the print command of TARVEX_PRINTER, a notify
// command) run under /bin/sh with a text on its standard input, waited for
// but never blindly: the wait has a time limit, and the caller's own wait
// (the terminal's, which watches Ctrl-C and the ending signals) runs it, so
// that the program can end at once. A command cut short, by the time limit
// or by an exception out of the caller's wait, is ended with its whole
// process group (SIGTERM, then SIGKILL after a moment) before the function
// returns or the exception goes on.
#pragma once

#include <poll.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tarvex {

struct CommandResult {
  bool ok = false;
  // Why it failed: the command's first line of error output, else how it
  // ended ("EXIT STATUS 1", "SIGNAL 9", "TIMED OUT", the system's reason).
  std::string reason;
};

// Blocks until one of `fds` is ready (poll's events and revents) or the
// deadline passes; returns the number of ready descriptors (0 for the
// deadline, or for a wake-up that concerns none of them). It may watch more
// than `fds` and throw to end the run; the command is ended first.
using CommandWait = std::function<int(pollfd* fds, std::size_t count,
                                      std::chrono::steady_clock::time_point deadline)>;

// The wait of a program without a terminal: poll() on `fds` alone.
int PlainCommandWait(pollfd* fds, std::size_t count,
                     std::chrono::steady_clock::time_point deadline);

constexpr std::chrono::seconds kDefaultCommandTimeout{60};

// Runs `command` with `input` on its standard input (a pipe), standard
// output to /dev/null, error output kept for the reason; the signals the
// program ignores are at their defaults in it, and it runs in a process
// group of its own. Waits for it through `wait` at most `timeout`.
CommandResult RunCommandWithInput(const std::string& command, std::string_view input,
                                  std::chrono::milliseconds timeout,
                                  const CommandWait& wait = PlainCommandWait);

// A time limit as the user writes it in the environment: a whole number of
// seconds from 1 to 86400, blanks around it allowed; nothing for any other
// text.
std::optional<std::chrono::seconds> CommandTimeoutFromText(std::string_view text);

}  // namespace tarvex
