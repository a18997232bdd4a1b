// The failure handling of the price update: while it is in force, a
// run-time failure shows the data-error notice and the import's closing
// step follows.
#pragma once

#include <functional>

#include "run/run_state.h"

namespace tarvex {

// Runs `step` with the price update's failure handling in force. A
// RunFailure shows the data-error notice and continues with `closing`
// (the import's FinishImport), which runs under the same handling: a
// failure in it shows the notice and starts it again. Control transfers
// (the main menu, F2) pass through untouched.
void RunWithPriceUpdateFailure(RunState& rs, std::function<void()> step,
                               std::function<void(RunState&)> closing);

}  // namespace tarvex
