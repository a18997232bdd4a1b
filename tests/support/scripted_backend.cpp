/*
 * Feeds keys to the program from two queues, the script and the keys that arrive during pauses,
 * and records pauses and frames for the test.
 */
#include "support/scripted_backend.h"

namespace tarvex::testing {

std::optional<Key> ScriptedBackend::PollKey() {
  if (script_.empty()) return std::nullopt;
  Key k = script_.front();
  script_.pop_front();
  return k;
}

Key ScriptedBackend::WaitKey() {
  if (script_.empty()) throw ScriptEnded{};
  Key k = script_.front();
  script_.pop_front();
  return k;
}

std::optional<Key> ScriptedBackend::ReadAvailable() {
  if (!arrived_.empty()) {
    Key k = arrived_.front();
    arrived_.pop_front();
    return k;
  }
  return typedBetweenSteps ? typedBetweenSteps() : std::nullopt;
}

int ScriptedBackend::Sleep(int counts) {
  pauses.push_back(counts);
  if (keepPauseScreens) pauseScreens.push_back(lastPresented_);
  // The comparison is strict, so a key with after equal to counts waits for a longer pause. With
  // after 3 and counts 10, slept grows by 3 and 7 is returned.
  if (!typedDuringPauses.empty() && typedDuringPauses.front().after < counts) {
    const PauseKey typed = typedDuringPauses.front();
    typedDuringPauses.pop_front();
    arrived_.push_back(typed.key);
    slept += typed.after;
    return counts - typed.after;
  }
  slept += counts;
  return 0;
}

void ScriptedBackend::Frame(const ScreenModel& screen) {
  if (keepFrames) frames.push_back(screen);
}

}  // namespace tarvex::testing
