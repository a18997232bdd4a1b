// A backend for tests: keys come from a script, the screen is the console's
// own cell model, pauses and bells are recorded instead of slept and sounded.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "shell/backend.h"

namespace tarvex::testing {

// Thrown when the program waits for a key and the script is used up; the
// session ends there.
struct ScriptEnded {};

class ScriptedBackend : public Backend {
 public:
  void Push(const Key& key) { script_.push_back(key); }
  std::size_t KeysLeft() const { return script_.size(); }

  void Present(const ScreenModel& screen) override {
    ++presents;
    if (keepPauseScreens) lastPresented_ = screen;
  }
  std::optional<Key> PollKey() override;
  // Keys of the script are "typed" only when the program asks for one, so
  // an event key acts at the wait where the script places it. A test can
  // type a key between two steps through `typedBetweenSteps`.
  std::optional<Key> ReadAvailable() override {
    return typedBetweenSteps ? typedBetweenSteps() : std::nullopt;
  }
  std::function<std::optional<Key>()> typedBetweenSteps;
  Key WaitKey() override;
  int Sleep(int counts) override;
  void Frame(const ScreenModel& screen) override;
  void Bell() override { ++bells; }

  std::vector<int> pauses;  // the counts of every pause, in order
  int bells = 0;
  int presents = 0;
  std::vector<ScreenModel> frames;  // each animation step
  bool keepFrames = false;
  // With keepPauseScreens, the screen as it was shown when each pause began.
  std::vector<ScreenModel> pauseScreens;
  bool keepPauseScreens = false;

 private:
  std::deque<Key> script_;
  ScreenModel lastPresented_;
};

}  // namespace tarvex::testing
