#include "run/run_state.h"

namespace tarvex {

RunState::RunState(Backend& backend, std::filesystem::path workingDirectory,
                   std::filesystem::path startDirectory)
    : dir(std::move(workingDirectory)),
      startDir(startDirectory.empty() ? dir : std::move(startDirectory)),
      con(backend),
      printer(dir / "LPT1.PRN") {
  // What is printed reaches the spool before the program stops to wait.
  con.SetBeforeWait([this] { printer.Flush(); });
}

}  // namespace tarvex
