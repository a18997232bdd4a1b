/*
 * Runs a print command under the shell, feeds it the printout through a pipe and turns the way it
 * ended into a result. The order is fixed: start the child, write the bytes, close the pipe, wait,
 * and only then read its error output. A separate function picks the name to show out of the
 * command text.
 */
#include "devices/printer_command.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

extern char** environ;

namespace tarvex {

namespace {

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

 private:
  // The signal's handling belongs to the whole process, so the earlier setting is put back when
  // the scope ends.
  struct sigaction old_ {};
};

// The child wrote through a descriptor that shares this file's offset, which therefore stands
// after its output and must go back to 0 first. Reading stops at the end or once 4096 bytes are
// held; text without a newline is returned whole.
std::string FirstLine(int fd) {
  std::string text;
  char buffer[512];
  ::lseek(fd, 0, SEEK_SET);
  ssize_t n;
  while (text.size() < 4096 && (n = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, n);
  const auto end = text.find('\n');
  if (end != std::string::npos) text.resize(end);
  return text;
}

}  // namespace

PrinterCommandResult RunPrinterCommand(const std::string& command, std::string_view bytes) {
  PipeSignalIgnored pipeSignal;
  int input[2];
  // Close-on-exec keeps the write end out of the child, which would otherwise hold its own input
  // open and never see it end. The copy that dup2 makes on standard input does stay open.
  if (::pipe2(input, O_CLOEXEC) != 0) return {false, std::strerror(errno)};
  // Error output goes to an unnamed file, read once the command has ended,
  // so that neither side can block on the other.
  std::FILE* errors = std::tmpfile();
  const int errorFd = errors != nullptr ? ::fileno(errors) : -1;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  if (errorFd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, errorFd, STDERR_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  }
  // Signals the program ignores stay ignored across exec: the command gets
  // them back at their defaults, and no signal blocked.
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
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, "/bin/sh", &actions, &attributes,
                                  const_cast<char* const*>(argv), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  ::close(input[0]);
  // posix_spawn returns the error number itself, so errno is not consulted.
  if (spawned != 0) {
    ::close(input[1]);
    if (errors != nullptr) std::fclose(errors);
    return {false, std::strerror(spawned)};
  }

  std::string_view rest = bytes;
  int writeError = 0;
  while (!rest.empty()) {
    const ssize_t n = ::write(input[1], rest.data(), rest.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      // A command that stops reading early ends up here with EPIPE. The child is still waited for,
      // and what it says about the failure comes before this error.
      writeError = errno;
      break;
    }
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
  ::close(input[1]);

  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  const std::string said = errorFd >= 0 ? FirstLine(errorFd) : "";
  if (errors != nullptr) std::fclose(errors);

  PrinterCommandResult result;
  // Exit status 0 is not enough: if the command left bytes unread and the write failed, the result
  // is a failure too, with the write error as its reason when nothing was printed.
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

std::string PrinterName(const std::string& command) {
  std::istringstream words(command);
  std::string word;
  std::string first;
  while (words >> word) {
    if (first.empty()) first = word;
    if (word == "-d" || word == "-P") {
      // With no word after the flag the loop ends, so "lp -d" gives "lp".
      if (words >> word) return word;
    } else if (word.size() > 2 && (word.rfind("-d", 0) == 0 || word.rfind("-P", 0) == 0)) {
      // The queue may be joined to the flag: "-Poffice" gives "office".
      return word.substr(2);
    }
  }
  return first;
}

}  // namespace tarvex
