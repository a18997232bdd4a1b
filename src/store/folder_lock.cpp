#include "store/folder_lock.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <unistd.h>

#ifndef sigev_notify_thread_id
#define sigev_notify_thread_id _sigev_un._tid
#endif

namespace tarvex {

namespace {

void IgnoreAlarm(int) {}

int OpenLockFile(const std::filesystem::path& dir) {
  const std::filesystem::path path = dir / kLockFileName;
  int fd = -1;
  do {
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  // A lock file the user may not write still takes a lock.
  if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  return fd;
}

// Notes the holder in the lock file: its first line is "PID WHAT". The rest
// of an older, longer text is cut; a reader only looks at the first line.
void NoteHolder(int fd, const std::string& holder) {
  const std::string text = std::to_string(::getpid()) + " " + holder + "\n";
  if (::pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size())) {
    [[maybe_unused]] const int ignored = ::ftruncate(fd, static_cast<off_t>(text.size()));
  }
}

// Blocks in flock() until the lock is free or `seconds` have passed. The
// wait is ended by SIGALRM from a timer aimed at this thread: the first at
// the deadline, then every 50 ms, so that an alarm that comes just before
// the call cannot leave it blocked.
bool WaitForLock(int fd, double seconds) {
  struct sigaction quiet {};
  quiet.sa_handler = IgnoreAlarm;
  sigemptyset(&quiet.sa_mask);
  quiet.sa_flags = 0;  // no SA_RESTART: the alarm interrupts flock()
  struct sigaction previous {};
  ::sigaction(SIGALRM, &quiet, &previous);
  sigevent event{};
  event.sigev_notify = SIGEV_THREAD_ID;
  event.sigev_signo = SIGALRM;
  event.sigev_notify_thread_id = static_cast<pid_t>(::gettid());
  timer_t timer{};
  const bool timed = ::timer_create(CLOCK_MONOTONIC, &event, &timer) == 0;
  if (timed) {
    itimerspec when{};
    const auto whole = static_cast<time_t>(seconds);
    when.it_value.tv_sec = whole;
    when.it_value.tv_nsec = static_cast<long>((seconds - static_cast<double>(whole)) * 1e9);
    if (when.it_value.tv_sec == 0 && when.it_value.tv_nsec == 0) when.it_value.tv_nsec = 1;
    when.it_interval.tv_nsec = 50000000;
    ::timer_settime(timer, 0, &when, nullptr);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  bool taken = false;
  while (timed) {
    if (::flock(fd, LOCK_EX) == 0) {
      taken = true;
      break;
    }
    if (errno != EINTR || std::chrono::steady_clock::now() >= deadline) break;
  }
  // A last alarm of the timer still on its way is taken here, before the
  // caller's handling of SIGALRM comes back.
  sigset_t alarm;
  sigemptyset(&alarm);
  sigaddset(&alarm, SIGALRM);
  sigset_t mask;
  ::pthread_sigmask(SIG_BLOCK, &alarm, &mask);
  if (timed) ::timer_delete(timer);
  sigset_t pending;
  sigemptyset(&pending);
  if (::sigpending(&pending) == 0 && sigismember(&pending, SIGALRM)) {
    const timespec none{};
    ::sigtimedwait(&alarm, nullptr, &none);
  }
  ::sigaction(SIGALRM, &previous, nullptr);
  ::pthread_sigmask(SIG_SETMASK, &mask, nullptr);
  return taken;
}

}  // namespace

std::string FolderBusyText(const std::filesystem::path& dir) {
  std::string first;
  const int fd = ::open((dir / kLockFileName).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) {
    char buffer[256];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    if (n > 0) first.assign(buffer, static_cast<std::size_t>(n));
  }
  first = first.substr(0, first.find('\n'));
  const std::size_t blank = first.find(' ');
  std::string who = "another TARVEX";
  if (blank != std::string::npos && blank > 0) {
    who = "TARVEX process " + first.substr(0, blank) + " (" + first.substr(blank + 1) + ")";
  }
  return "the data folder " + dir.string() + " is in use by " + who;
}

FolderLock FolderLock::Take(const std::filesystem::path& dir, const std::string& holder,
                            double waitSeconds) {
  const int fd = OpenLockFile(dir);
  if (fd < 0) return FolderLock(-1);
  bool taken = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  if (!taken && errno != EWOULDBLOCK) {
    // A file system without locks: go on unlocked rather than refuse.
    ::close(fd);
    return FolderLock(-1);
  }
  if (!taken && waitSeconds > 0) taken = WaitForLock(fd, waitSeconds);
  if (!taken) {
    ::close(fd);
    throw FolderBusy(FolderBusyText(dir));
  }
  NoteHolder(fd, holder);
  return FolderLock(fd);
}

std::optional<FolderLock> FolderLock::TryTake(const std::filesystem::path& dir,
                                              const std::string& holder) {
  try {
    return Take(dir, holder, 0);
  } catch (const FolderBusy&) {
    return std::nullopt;
  }
}

FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

FolderLock::~FolderLock() { Release(); }

void FolderLock::Release() {
  // Closing the only descriptor of the lock file gives the lock up.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace tarvex
