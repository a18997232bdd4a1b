#include "store/folder_lock.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/time.h>
#include <unistd.h>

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
// wait is ended by SIGALRM from an interval timer: the first at the
// deadline, then every 50 ms, so that an alarm that comes just before the
// call cannot leave it blocked.
bool WaitForLock(int fd, double seconds) {
  struct sigaction quiet {};
  quiet.sa_handler = IgnoreAlarm;
  sigemptyset(&quiet.sa_mask);
  quiet.sa_flags = 0;  // no SA_RESTART: the alarm interrupts flock()
  struct sigaction previous {};
  ::sigaction(SIGALRM, &quiet, &previous);
  itimerval timer{};
  const auto whole = static_cast<long>(seconds);
  timer.it_value.tv_sec = whole;
  timer.it_value.tv_usec = static_cast<long>((seconds - static_cast<double>(whole)) * 1e6);
  if (timer.it_value.tv_sec == 0 && timer.it_value.tv_usec == 0) timer.it_value.tv_usec = 1;
  timer.it_interval.tv_usec = 50000;
  itimerval previousTimer{};
  ::setitimer(ITIMER_REAL, &timer, &previousTimer);
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  bool taken = false;
  for (;;) {
    if (::flock(fd, LOCK_EX) == 0) {
      taken = true;
      break;
    }
    if (errno != EINTR || std::chrono::steady_clock::now() >= deadline) break;
  }
  itimerval off{};
  ::setitimer(ITIMER_REAL, &off, nullptr);
  ::sigaction(SIGALRM, &previous, nullptr);
  // An alarm the caller had set goes on.
  if (previousTimer.it_value.tv_sec != 0 || previousTimer.it_value.tv_usec != 0) {
    ::setitimer(ITIMER_REAL, &previousTimer, nullptr);
  }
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
