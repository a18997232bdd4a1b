/*
 * Turns signals into flags and a byte in a pipe, so that a loop waiting on WakeFd wakes up and
 * collects them with Take, outside the handler. The first end signal is only recorded; a second
 * one restores the terminal, if SetEmergencyRestore has supplied the modes and bytes, and exits.
 * The state is global to the process, and both Install and Uninstall clear the flags.
 */
#include "shell/terminal/terminal_signals.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace tarvex::terminal_signals {

namespace {

constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP};

int g_pipe[2] = {-1, -1};
bool g_installed[3] = {false, false, false};  // which of kEndSignals have our handler
volatile std::sig_atomic_t g_endSignal = 0;
volatile std::sig_atomic_t g_resized = 0;

// The emergency restore: filled in before the handler may use it.
volatile std::sig_atomic_t g_restoreReady = 0;
termios g_modes;
char g_reset[256];
std::size_t g_resetLength = 0;

void WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

void Wake() {
  if (g_pipe[1] >= 0) {
    const char byte = 1;
    // A full pipe already wakes the reader; the byte may be dropped.
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
  }
}

void RestoreNow() {
  if (g_restoreReady == 0) return;
  ::tcsetattr(STDIN_FILENO, TCSADRAIN, &g_modes);
  WriteAll(STDOUT_FILENO, g_reset, g_resetLength);
}

extern "C" void OnEndSignal(int signal) {
  const int savedErrno = errno;
  // The flag stays set after Take, so a second end signal of any kind gets here; SIGINT (2) exits
  // with status 130.
  if (g_endSignal != 0) {
    // Asked twice: the program did not get to it; end here.
    RestoreNow();
    ::_exit(128 + signal);
  }
  g_endSignal = signal;
  Wake();
  errno = savedErrno;
}

extern "C" void OnResize(int) {
  // write() in Wake may change errno, which the interrupted code may be about to read.
  const int savedErrno = errno;
  g_resized = 1;
  Wake();
  errno = savedErrno;
}

void SetHandler(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(signal, &action, nullptr);
}

}  // namespace

void Install() {
  if (g_pipe[0] < 0) {
    // Non-blocking, so that a full pipe cannot hang a handler and Take can read until the pipe is
    // empty.
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
      g_pipe[0] = g_pipe[1] = -1;
    }
  }
  g_endSignal = 0;
  g_resized = 0;
  for (int i = 0; i < 3; ++i) {
    // A signal ignored by whoever started us (nohup) stays ignored.
    struct sigaction current {};
    ::sigaction(kEndSignals[i], nullptr, &current);
    g_installed[i] = current.sa_handler != SIG_IGN;
    if (g_installed[i]) SetHandler(kEndSignals[i], OnEndSignal);
  }
  SetHandler(SIGWINCH, OnResize);
  // Writing to a closed pipe then fails with EPIPE instead of ending the program.
  SetHandler(SIGPIPE, SIG_IGN);
}

void Uninstall() {
  for (int i = 0; i < 3; ++i) {
    // Signals that Install left ignored are not touched.
    if (g_installed[i]) SetHandler(kEndSignals[i], SIG_DFL);
    g_installed[i] = false;
  }
  SetHandler(SIGWINCH, SIG_DFL);
  SetHandler(SIGPIPE, SIG_DFL);
  // Closed after the handlers are gone, since Wake could otherwise write to a closed descriptor.
  for (int& fd : g_pipe) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  g_endSignal = 0;
  g_resized = 0;
}

int WakeFd() { return g_pipe[0]; }

News Take() {
  // Emptied before the flags are read: a signal arriving in between leaves its byte for the next
  // wake-up. In the reverse order its byte could be swallowed with its flag unseen.
  if (g_pipe[0] >= 0) {
    char buffer[64];
    while (::read(g_pipe[0], buffer, sizeof buffer) > 0) {
    }
  }
  News news;
  news.endSignal = g_endSignal;
  if (g_resized != 0) {
    g_resized = 0;
    news.resized = true;
  }
  return news;
}

int EndSignal() { return g_endSignal; }

void SetEmergencyRestore(const termios& modes, std::string_view resetBytes) {
  g_restoreReady = 0;
  g_modes = modes;
  g_resetLength = std::min(resetBytes.size(), sizeof g_reset);
  std::memcpy(g_reset, resetBytes.data(), g_resetLength);
  g_restoreReady = 1;
}

void ClearEmergencyRestore() { g_restoreReady = 0; }

void EmergencyRestore() { RestoreNow(); }

}  // namespace tarvex::terminal_signals
