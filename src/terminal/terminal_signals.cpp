#include "terminal/terminal_signals.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace tarvex::terminal_signals {

namespace {

constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP};
// Every other signal whose default action ends the process: the handler
// gives the terminal back, then the signal ends the process as it would
// have (the ones that dump core still do). SIGPIPE is ignored, SIGXFSZ too
// (a write beyond the file size limit then fails with EFBIG and the save
// says so); SIGKILL and SIGSTOP cannot be caught.
constexpr int kFatalSignals[] = {SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,
                                 SIGSEGV,   SIGUSR1, SIGUSR2, SIGALRM, SIGSTKFLT, SIGXCPU,
                                 SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS};

int g_pipe[2] = {-1, -1};
bool g_installed[3] = {false, false, false};  // which of kEndSignals have our handler
volatile std::sig_atomic_t g_endSignal = 0;
volatile std::sig_atomic_t g_resized = 0;
volatile std::sig_atomic_t g_stopAsked = 0;
volatile std::sig_atomic_t g_continued = 0;
bool g_stopInstalled = false;  // SIGTSTP has our handler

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
  if (g_endSignal != 0) {
    // Asked twice: the program did not get to it; end here.
    RestoreNow();
    ::_exit(128 + signal);
  }
  g_endSignal = signal;
  Wake();
  errno = savedErrno;
}

extern "C" void OnFatalSignal(int signal) {
  const int savedErrno = errno;
  RestoreNow();
  // The default action, at once (the handler runs with SA_RESETHAND and
  // SA_NODEFER); a fault that comes back after the return meets it too.
  ::raise(signal);
  errno = savedErrno;
}

extern "C" void OnResize(int) {
  const int savedErrno = errno;
  g_resized = 1;
  Wake();
  errno = savedErrno;
}

extern "C" void OnStop(int) {
  const int savedErrno = errno;
  g_stopAsked = 1;
  Wake();
  errno = savedErrno;
}

extern "C" void OnContinue(int) {
  const int savedErrno = errno;
  g_continued = 1;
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

// Installs OnFatalSignal for every fatal signal (and the real-time ones)
// that still has its default action: one ignored by whoever started us, or
// taken by a runtime (a sanitizer's fault handler), is left as it is.
void InstallFatalHandlers() {
  auto install = [](int signal) {
    struct sigaction current {};
    if (::sigaction(signal, nullptr, &current) != 0) return;
    if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) return;
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    ::sigaction(signal, &action, nullptr);
  };
  for (int signal : kFatalSignals) install(signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) install(signal);
}

void UninstallFatalHandlers() {
  auto reset = [](int signal) {
    struct sigaction current {};
    if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == OnFatalSignal) {
      SetHandler(signal, SIG_DFL);
    }
  };
  for (int signal : kFatalSignals) reset(signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) reset(signal);
}

}  // namespace

void Install() {
  if (g_pipe[0] < 0) {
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
  {
    struct sigaction current {};
    ::sigaction(SIGTSTP, nullptr, &current);
    g_stopInstalled = current.sa_handler != SIG_IGN;
    if (g_stopInstalled) SetHandler(SIGTSTP, OnStop);
  }
  g_stopAsked = 0;
  g_continued = 0;
  SetHandler(SIGCONT, OnContinue);
  SetHandler(SIGPIPE, SIG_IGN);
  SetHandler(SIGXFSZ, SIG_IGN);
  InstallFatalHandlers();
}

void Uninstall() {
  for (int i = 0; i < 3; ++i) {
    if (g_installed[i]) SetHandler(kEndSignals[i], SIG_DFL);
    g_installed[i] = false;
  }
  SetHandler(SIGWINCH, SIG_DFL);
  if (g_stopInstalled) SetHandler(SIGTSTP, SIG_DFL);
  g_stopInstalled = false;
  SetHandler(SIGCONT, SIG_DFL);
  SetHandler(SIGPIPE, SIG_DFL);
  SetHandler(SIGXFSZ, SIG_DFL);
  UninstallFatalHandlers();
  for (int& fd : g_pipe) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  g_endSignal = 0;
  g_resized = 0;
}

int WakeFd() { return g_pipe[0]; }

News Take() {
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
  if (g_stopAsked != 0) {
    g_stopAsked = 0;
    news.stopAsked = true;
  }
  if (g_continued != 0) {
    g_continued = 0;
    news.continued = true;
  }
  return news;
}

int EndSignal() { return g_endSignal; }

bool CanStop() { return g_stopInstalled; }

void StopHere() {
  if (!g_stopInstalled) return;
  SetHandler(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  // The process stops here; a process group the shell does not control
  // (no job control) has the signal discarded and goes straight on.
  ::raise(SIGTSTP);
  SetHandler(SIGTSTP, OnStop);
  g_stopAsked = 0;
  g_continued = 0;  // this stop's own continuation: the caller redraws
}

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
