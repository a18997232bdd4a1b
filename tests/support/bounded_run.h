// Runs a piece of a test in a child process with a time limit, for what
// might block for ever on a fault (a pipe opened for writing, a command
// waited for): the child is killed when it takes longer. The child's own
// test failures make it fail too.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace tarvex::testing {

// Runs `body` in a child process; a failure of the test when it did not
// run to its end within `limit` (it is killed then) or failed itself (its
// failures are reported by the child).
inline void ExpectFinishesWithin(std::chrono::milliseconds limit,
                                 const std::function<void()>& body) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    body();
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
  pollfd ended{pidfd, POLLIN, 0};
  const bool inTime = pidfd >= 0 && ::poll(&ended, 1, static_cast<int>(limit.count())) == 1;
  if (pidfd >= 0) ::close(pidfd);
  if (!inTime) ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!inTime) {
    ADD_FAILURE() << "did not finish within " << limit.count() << " ms";
  } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    ADD_FAILURE() << "failed in its child process (status " << status << ")";
  }
}

// The state letter and the process group of a process from /proc; no
// state when there is no such process.
struct ProcessStat {
  char state = 0;
  pid_t group = 0;
};
inline ProcessStat StatOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto close = text.rfind(')');
  if (close == std::string::npos) return {};
  std::istringstream rest(text.substr(close + 1));
  ProcessStat st;
  pid_t parent = 0;
  rest >> st.state >> parent >> st.group;
  return st;
}

// Whether a process of that id is there and not yet ended (a zombie has
// ended).
inline bool ProcessRuns(pid_t pid) {
  const char state = StatOf(pid).state;
  return state != 0 && state != 'Z' && state != 'X';
}

// The processes of a process group that have not ended.
inline std::vector<pid_t> RunningInGroup(pid_t group) {
  std::vector<pid_t> found;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = static_cast<pid_t>(std::stol(name));
    const ProcessStat st = StatOf(pid);
    if (st.group == group && st.state != 0 && st.state != 'Z' && st.state != 'X')
      found.push_back(pid);
  }
  return found;
}

}  // namespace tarvex::testing
