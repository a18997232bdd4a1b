#include "devices/bounded_command.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

extern char** environ;

namespace tarvex {

namespace {

using Clock = std::chrono::steady_clock;

// How long a command that is ended gets after SIGTERM before SIGKILL.
constexpr std::chrono::milliseconds kEndGrace{500};
// Without a process descriptor (a kernel before 5.3) the end of the
// command is looked for this often.
constexpr std::chrono::milliseconds kLookInterval{50};

// SIGPIPE ignored for a scope: a command that stops reading makes the
// write fail instead of ending the program.
class PipeSignalIgnored {
 public:
  PipeSignalIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &old_);
  }
  ~PipeSignalIgnored() { sigaction(SIGPIPE, &old_, nullptr); }
  PipeSignalIgnored(const PipeSignalIgnored&) = delete;
  PipeSignalIgnored& operator=(const PipeSignalIgnored&) = delete;

 private:
  struct sigaction old_ {};
};

class OwnedFd {
 public:
  explicit OwnedFd(int fd = -1) : fd_(fd) {}
  ~OwnedFd() { Close(); }
  OwnedFd(const OwnedFd&) = delete;
  OwnedFd& operator=(const OwnedFd&) = delete;
  int Get() const { return fd_; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

struct FileClose {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

int MillisecondsUntil(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  return static_cast<int>(std::clamp<long long>(left.count(), 0, 1000 * 1000));
}

// The running command: the leader of its own process group. Whatever way
// the caller leaves, the command is ended and reaped.
class Child {
 public:
  explicit Child(pid_t pid) : pid_(pid), fd_(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0))) {}
  ~Child() {
    if (!reaped_) {
      EndGroup();
      Reap();
    }
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // Readable once the command has ended; -1 when the system has none.
  int Fd() const { return fd_.Get(); }

  // Whether the leader has ended (it stays a zombie, so that its process
  // group cannot be taken by another process before it is reaped).
  bool Ended() const {
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == pid_;
  }

  // SIGTERM to the whole group, a moment for it to go, then SIGKILL to
  // what is left of it.
  void EndGroup() {
    ::kill(-pid_, SIGTERM);
    const Clock::time_point deadline = Clock::now() + kEndGrace;
    while (!Ended() && Clock::now() < deadline) {
      if (Fd() >= 0) {
        pollfd ended{Fd(), POLLIN, 0};
        ::poll(&ended, 1, MillisecondsUntil(deadline));
      } else {
        ::poll(nullptr, 0, static_cast<int>(kLookInterval.count()));
      }
    }
    ::kill(-pid_, SIGKILL);
  }

  int Reap() {
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    reaped_ = true;
    return status;
  }

 private:
  pid_t pid_;
  OwnedFd fd_;
  bool reaped_ = false;
};

std::string FirstLine(std::FILE* file) {
  if (file == nullptr) return {};
  const int fd = ::fileno(file);
  std::string text;
  char buffer[512];
  ::lseek(fd, 0, SEEK_SET);
  ssize_t n;
  while (text.size() < 4096 && (n = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, n);
  const auto end = text.find('\n');
  if (end != std::string::npos) text.resize(end);
  return text;
}

// Writes what the pipe takes without waiting; false once the input is
// done with (all written, or the command stopped reading).
bool WriteSome(int fd, std::string_view& rest, int& writeError) {
  while (!rest.empty()) {
    const ssize_t n = ::write(fd, rest.data(), rest.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) return true;
      writeError = errno;
      return false;
    }
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
  return false;
}

}  // namespace

int PlainCommandWait(pollfd* fds, std::size_t count, Clock::time_point deadline) {
  const int ready = ::poll(fds, static_cast<nfds_t>(count), MillisecondsUntil(deadline));
  return ready < 0 ? 0 : ready;
}

CommandResult RunCommandWithInput(const std::string& command, std::string_view input,
                                  std::chrono::milliseconds timeout, const CommandWait& wait) {
  const Clock::time_point deadline = Clock::now() + timeout;
  PipeSignalIgnored pipeSignal;
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return {false, std::strerror(errno)};
  OwnedFd readEnd(pipeFds[0]);
  OwnedFd writeEnd(pipeFds[1]);
  // The program's end is never blocked on the pipe: it writes what fits.
  ::fcntl(writeEnd.Get(), F_SETFL, ::fcntl(writeEnd.Get(), F_GETFL) | O_NONBLOCK);
  // Error output goes to an unnamed file, read once the command has ended,
  // so that neither side can block on the other.
  std::unique_ptr<std::FILE, FileClose> errors(std::tmpfile());

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, readEnd.Get(), STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  if (errors) {
    posix_spawn_file_actions_adddup2(&actions, ::fileno(errors.get()), STDERR_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  }
  // Signals the program ignores stay ignored across exec: the command gets
  // them back at their defaults, and no signal blocked. Its own process
  // group lets it be ended with everything it started.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGXFSZ);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
  const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, "/bin/sh", &actions, &attributes, const_cast<char* const*>(argv), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  readEnd.Close();
  if (spawned != 0) return {false, std::strerror(spawned)};

  Child child(pid);
  std::string_view rest = input;
  int writeError = 0;
  if (!WriteSome(writeEnd.Get(), rest, writeError)) writeEnd.Close();
  bool timedOut = false;
  while (!child.Ended()) {
    const Clock::time_point now = Clock::now();
    if (now >= deadline) {
      timedOut = true;
      break;
    }
    pollfd fds[2];
    std::size_t count = 0;
    if (child.Fd() >= 0) fds[count++] = pollfd{child.Fd(), POLLIN, 0};
    const std::size_t inputIndex = count;
    if (writeEnd.Get() >= 0) fds[count++] = pollfd{writeEnd.Get(), POLLOUT, 0};
    const Clock::time_point until =
        child.Fd() >= 0 ? deadline : std::min(deadline, now + kLookInterval);
    wait(fds, count, until);
    if (writeEnd.Get() >= 0 && fds[inputIndex].revents != 0 &&
        !WriteSome(writeEnd.Get(), rest, writeError)) {
      writeEnd.Close();
    }
  }
  // A command that ended without reading all its input did not get it.
  if (writeEnd.Get() >= 0 && !timedOut) WriteSome(writeEnd.Get(), rest, writeError);
  writeEnd.Close();
  if (timedOut) child.EndGroup();
  const int status = child.Reap();
  const std::string said = FirstLine(errors.get());

  CommandResult result;
  if (timedOut) {
    result.reason = "TIMED OUT";
    return result;
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && writeError == 0) {
    result.ok = true;
    return result;
  }
  if (!said.empty()) {
    result.reason = said;
  } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
    result.reason = "EXIT STATUS " + std::to_string(WEXITSTATUS(status));
  } else if (WIFSIGNALED(status)) {
    result.reason = "SIGNAL " + std::to_string(WTERMSIG(status));
  } else {
    result.reason = std::strerror(writeError);
  }
  return result;
}

std::optional<std::chrono::seconds> CommandTimeoutFromText(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  if (text.size() > 5) return std::nullopt;
  long seconds = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    seconds = seconds * 10 + (c - '0');
  }
  if (seconds < 1 || seconds > 86400) return std::nullopt;
  return std::chrono::seconds(seconds);
}

}  // namespace tarvex
