// A run state for the fuzz targets that drive a screen: on a scripted
// backend, in the fuzz working directory.
#pragma once

#include "fuzz_support.h"
#include "run/run_state.h"
#include "support/scripted_backend.h"

namespace tarvex::fuzzing {

// A run state of its own for one step of an input, on a scripted backend
// without keys, its constant tables filled as at start-up.
struct FreshRun {
  testing::ScriptedBackend backend;
  RunState rs{backend, WorkDir()};
  FreshRun() { rs.list.FillConstantTables(); }
};

}  // namespace tarvex::fuzzing
