// A backend without a screen or a keyboard, for work that runs from the
// command line: what is drawn stays in the cell model, pauses do not wait,
// and a wait for a key fails, since no one is there to type it.
#pragma once

#include "console/backend.h"
#include "base/failure.h"

namespace tarvex {

class HeadlessBackend : public Backend {
 public:
  void Present(const ScreenModel&) override {}
  std::optional<Key> PollKey() override { return std::nullopt; }
  std::optional<Key> ReadAvailable() override { return std::nullopt; }
  void TakeAllTyped(const std::function<void(const Key&)>&) override {}
  Key WaitKey() override { throw RunFailure("No keyboard"); }
  int Sleep(int) override { return 0; }
  void Frame(const ScreenModel&) override {}
  void Bell() override {}
};

}  // namespace tarvex
