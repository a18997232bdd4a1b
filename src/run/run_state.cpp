#include "run/run_state.h"

namespace tarvex {

RunState::RunState(Backend& backend, std::filesystem::path workingDirectory)
    : dir(std::move(workingDirectory)), con(backend), printer(dir / "LPT1.PRN") {
  // What is printed reaches the spool before the program stops to wait.
  con.SetBeforeWait([this] { printer.Flush(); });
}

}  // namespace tarvex
