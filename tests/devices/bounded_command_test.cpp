// A command run with text on its standard input, bounded: the time limit
// ends it with everything it started, so does an exception out of the
// caller's wait, and the input goes through a pipe that never blocks the
// program.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "devices/bounded_command.h"
#include "support/bounded_run.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;
using namespace std::chrono_literals;

// The process id a command wrote to `file` (its shell: the group's leader).
pid_t PidIn(const Session& s, const std::string& file) { return std::stoi(s.ReadFile(file)); }

TEST(BoundedCommand, TheTimeLimitEndsTheCommandAndItsGroup) {
  const char* commands[] = {
      "exec sleep 1000",
      "sleep 1000 & sleep 1000",
      // Deaf to SIGTERM (the sleep inherits the ignored signal): SIGKILL
      // follows a moment later.
      "trap '' TERM; sleep 1000",
  };
  for (const char* command : commands) {
    SCOPED_TRACE(command);
    ExpectFinishesWithin(20s, [&] {
      Session s;
      const std::string full = "echo $$ > '" + (s.dir / "pid").string() + "'; " + command;
      const auto start = std::chrono::steady_clock::now();
      const CommandResult r = RunCommandWithInput(full, "PRINTOUT\r\n", 300ms);
      EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
      EXPECT_FALSE(r.ok);
      EXPECT_EQ(r.reason, "TIMED OUT");
      EXPECT_EQ(RunningInGroup(PidIn(s, "pid")), std::vector<pid_t>{});
    });
  }
}

TEST(BoundedCommand, AnExceptionOutOfTheWaitEndsTheCommandFirst) {
  struct Interrupted {};
  ExpectFinishesWithin(20s, [] {
    Session s;
    const std::string pidFile = (s.dir / "pid").string();
    const std::string command = "echo $$ > '" + pidFile + "'; sleep 1000 & exec sleep 1000";
    int waits = 0;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(
        RunCommandWithInput(command, "", 60s,
                            [&](pollfd* fds, std::size_t count,
                                std::chrono::steady_clock::time_point deadline) -> int {
                              // Once the shell has started both sleeps.
                              if (++waits > 3) throw Interrupted{};
                              PlainCommandWait(
                                  fds, count,
                                  std::min(deadline, std::chrono::steady_clock::now() + 100ms));
                              return 0;
                            }),
        Interrupted);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    EXPECT_EQ(RunningInGroup(PidIn(s, "pid")), std::vector<pid_t>{});
  });
}

TEST(BoundedCommand, InputLargerThanThePipeGoesThroughTheWait) {
  Session s;
  std::string input;
  for (int i = 0; input.size() < 1 << 20; ++i) input += "LINE " + std::to_string(i) + "\r\n";
  int waits = 0;
  const CommandWait counting = [&](pollfd* fds, std::size_t count,
                                   std::chrono::steady_clock::time_point deadline) {
    ++waits;
    return PlainCommandWait(fds, count, deadline);
  };
  const CommandResult r =
      RunCommandWithInput("cat > '" + (s.dir / "got").string() + "'", input, 20s, counting);
  EXPECT_TRUE(r.ok) << r.reason;
  EXPECT_EQ(s.ReadFile("got"), input);
  EXPECT_GT(waits, 1);  // the pipe filled, and the program waited for room

  // A command that ends without reading its input did not get it.
  const CommandResult unread = RunCommandWithInput("exit 0", input, 20s, counting);
  EXPECT_FALSE(unread.ok);
  EXPECT_EQ(unread.reason, "Broken pipe");
}

TEST(BoundedCommand, TimeLimitAsWrittenInTheEnvironment) {
  const std::pair<const char*, std::optional<long>> cases[] = {
      {"60", 60},
      {" 5 ", 5},
      {"1", 1},
      {"86400", 86400},
      {"0", std::nullopt},
      {"86401", std::nullopt},
      {"-1", std::nullopt},
      {"1.5", std::nullopt},
      {"ten", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"100000", std::nullopt},
  };
  for (const auto& [text, seconds] : cases) {
    SCOPED_TRACE(text);
    const auto got = CommandTimeoutFromText(text);
    ASSERT_EQ(got.has_value(), seconds.has_value());
    if (got) {
      EXPECT_EQ(got->count(), *seconds);
    }
  }
}

}  // namespace
}  // namespace tarvex
