// TARVEX: a command of the command line, or the program on a real
// terminal: the curses backend, the run state in the data folder, and the
// run. The terminal is given back on every way out: the normal end, a
// fatal error, an ending signal, a closed terminal.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "app/program.h"
#include "base/failure.h"
#include "commands/command_line.h"
#include "devices/bounded_command.h"
#include "devices/output_file.h"
#include "devices/printer_command.h"
#include "run/run_state.h"
#include "store/folder_lock.h"
#include "terminal/cp437.h"
#include "terminal/curses_backend.h"

namespace {

// An exception nobody catches (or a throw while one unwinds) ends here:
// the terminal comes back before the process goes.
[[noreturn]] void OnTerminate() {
  tarvex::CursesBackend::RestoreActive();
  std::fputs("tarvex: fatal error\n", stderr);
  std::_Exit(EXIT_FAILURE);
}

// Ends the process by the signal it was asked to end by, as the shell expects.
[[noreturn]] void EndBySignal(int number) {
  std::signal(number, SIG_DFL);
  std::raise(number);
  std::_Exit(128 + number);
}

// A command ended by Ctrl-C, a hang-up or a termination signal removes the
// temporary file of the output it was writing, then ends by the signal.
void OnCommandEndSignal(int number) {
  tarvex::RemoveOutputTemporaries();
  std::signal(number, SIG_DFL);
  std::raise(number);
}

constexpr int kCommandEndSignals[] = {SIGINT, SIGTERM, SIGHUP};

void SetCommandEndSignals(void (*handler)(int)) {
  for (const int number : kCommandEndSignals) {
    struct sigaction current {};
    ::sigaction(number, nullptr, &current);
    if (current.sa_handler == SIG_IGN) continue;  // ignored by whoever started us (nohup)
    std::signal(number, handler);
  }
}

std::optional<std::string> Environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace

int main(int argc, char** argv) {
  std::set_terminate(OnTerminate);
  // A file size limit (ulimit -f) fails the write that meets it, which the
  // commands report, instead of killing the process in the middle of it.
  std::signal(SIGXFSZ, SIG_IGN);
  SetCommandEndSignals(OnCommandEndSignal);
  const tarvex::CommandEnvironment env{std::filesystem::current_path(), Environment("TARVEX_DIR"),
                                       tarvex::Cp437ToUnicode, std::cout, std::cerr};
  const tarvex::CommandLineResult commandLine = tarvex::RunCommandLine(argc, argv, env);
  if (commandLine.exitCode) return *commandLine.exitCode;
  // The screen program handles these signals itself.
  SetCommandEndSignals(SIG_DFL);

  std::chrono::milliseconds printerTimeout = tarvex::kDefaultCommandTimeout;
  try {
    printerTimeout = tarvex::PrinterTimeoutFromEnvironment(Environment("TARVEX_PRINTER_TIMEOUT"));
  } catch (const tarvex::RunFailure& e) {
    std::fprintf(stderr, "tarvex: %s\n", e.what());
    return tarvex::kExitUsage;
  }

  // One TARVEX at a time in a data folder: a second screen program is
  // refused before it draws anything; the lock goes with the process.
  std::optional<tarvex::FolderLock> folderLock;
  try {
    folderLock.emplace(tarvex::FolderLock::Take(commandLine.dir, "the screen program"));
  } catch (const tarvex::FolderBusy& busy) {
    std::fprintf(stderr, "tarvex: %s\n", busy.what());
    return EXIT_FAILURE;
  }

  std::optional<tarvex::CursesBackend> backend;
  try {
    tarvex::TerminalOptions options = tarvex::TerminalOptionsFromEnvironment();
    if (commandLine.noColor) options.monochrome = true;
    backend.emplace(options);
  } catch (const tarvex::TerminalError& e) {
    std::fprintf(stderr, "tarvex: %s\n", e.what());
    return EXIT_FAILURE;
  }

  try {
    tarvex::RunState rs(*backend, commandLine.dir, env.workingDirectory);
    rs.PrinterCommand = Environment("TARVEX_PRINTER").value_or("");
    rs.PrinterTimeout = printerTimeout;
    tarvex::RunProgram(rs);
  } catch (const tarvex::TerminalSignal& s) {
    backend->Restore();
    EndBySignal(s.number);
  } catch (const tarvex::TerminalClosed&) {
    backend->Restore();
    return EXIT_FAILURE;
  } catch (const std::exception& e) {
    backend->Restore();
    std::fprintf(stderr, "tarvex: %s\n", e.what());
    return EXIT_FAILURE;
  }
  backend->Restore();
  return EXIT_SUCCESS;
}
