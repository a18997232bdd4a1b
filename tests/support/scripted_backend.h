// A backend for tests: keys come from a script, the screen is the console's
// own cell model, pauses and bells are recorded instead of slept and sounded.
#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "console/backend.h"

namespace tarvex::testing {

// Thrown when the program waits for a key and the script is used up; the
// session ends there.
struct ScriptEnded {};

class ScriptedBackend : public Backend {
 public:
  void Push(const Key& key) { script_.push_back({key, false}); }
  // A burst (a paste): the keys arrive all at once when the program asks
  // for the first of them, and the others then wait as typed keys do.
  void PushBurst(const std::vector<Key>& keys);
  std::size_t KeysLeft() const { return script_.size(); }
  // Keys that have arrived and wait to be read.
  std::size_t KeysWaiting() const { return arrived_.size(); }

  void Present(const ScreenModel& screen) override {
    ++presents;
    if (keepPauseScreens) lastPresented_ = screen;
  }
  std::optional<Key> PollKey() override;
  // Keys of the script are "typed" only when the program asks for one, so
  // an event key acts at the wait where the script places it. A test can
  // type a key between two steps through `typedBetweenSteps`.
  std::optional<Key> ReadAvailable() override;
  std::function<std::optional<Key>()> typedBetweenSteps;
  // Hands out the keys that have arrived, then what `typedBetweenSteps`
  // gives until it gives nothing.
  void TakeAllTyped(const std::function<void(const Key&)>& take) override;
  // Keys typed during pauses, in order. Each arrives `after` counts into the
  // pause it falls in and cuts that sleep short, as on the terminal: Sleep
  // returns the counts still to sleep and the key is read between steps.
  struct PauseKey {
    int after;
    Key key;
  };
  std::deque<PauseKey> typedDuringPauses;
  Key WaitKey() override;
  int Sleep(int counts) override;
  void Frame(const ScreenModel& screen) override;
  void Bell() override { ++bells; }
  // A wait outside the program (a print command): the plain poll(), after
  // `duringOutsideWait`, which a test may make throw as Ctrl-C or an ending
  // signal does on the terminal; with it set, the wait wakes every 20 ms to
  // call it again, as the terminal's wakes for its input and signals.
  int WaitOutside(pollfd* fds, std::size_t count,
                  std::chrono::steady_clock::time_point deadline) override {
    ++outsideWaits;
    if (!duringOutsideWait) return Backend::WaitOutside(fds, count, deadline);
    duringOutsideWait();
    const auto wake = std::chrono::steady_clock::now() + std::chrono::milliseconds(20);
    return Backend::WaitOutside(fds, count, std::min(deadline, wake));
  }
  std::function<void()> duringOutsideWait;
  int outsideWaits = 0;

  // The counts of every sleep, in order: a pause cut short by a key goes on
  // with a sleep of its own.
  std::vector<int> pauses;
  int slept = 0;  // the counts actually slept, all sleeps together
  int bells = 0;
  int presents = 0;
  std::vector<ScreenModel> frames;  // each animation step
  bool keepFrames = false;
  // With keepPauseScreens, the screen as it was shown when each pause began.
  std::vector<ScreenModel> pauseScreens;
  bool keepPauseScreens = false;

 private:
  struct ScriptKey {
    Key key;
    bool withNext;  // the next key arrives with this one
  };
  // The next key of the script; the rest of its burst arrives with it.
  Key NextScriptKey();

  std::deque<ScriptKey> script_;
  std::deque<Key> arrived_;  // typed (in a burst, during a pause), not yet read
  ScreenModel lastPresented_;
};

}  // namespace tarvex::testing
