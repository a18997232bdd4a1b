/*
 * Moves scripted keys through two queues: `script_` holds what the program has not asked for yet,
 * `arrived_` what it could read now. Each reader empties `arrived_` first; then PollKey and
 * WaitKey go on to the script, while ReadAvailable and TakeAllTyped turn to `typedBetweenSteps`.
 * Sleep adds to `arrived_` when a key falls into a pause.
 */
#include "support/scripted_backend.h"

namespace tarvex::testing {

void ScriptedBackend::PushBurst(const std::vector<Key>& keys) {
  // The last key gets false, which closes the burst: three keys are stored with true, true, false.
  for (std::size_t i = 0; i < keys.size(); ++i) script_.push_back({keys[i], i + 1 < keys.size()});
}

Key ScriptedBackend::NextScriptKey() {
  // Both callers have checked that the script is not empty, as front() requires.
  ScriptKey first = script_.front();
  script_.pop_front();
  bool more = first.withNext;
  while (more && !script_.empty()) {
    more = script_.front().withNext;
    arrived_.push_back(script_.front().key);
    script_.pop_front();
  }
  return first.key;
}

std::optional<Key> ScriptedBackend::PollKey() {
  if (!arrived_.empty()) {
    Key k = arrived_.front();
    arrived_.pop_front();
    return k;
  }
  if (script_.empty()) return std::nullopt;
  return NextScriptKey();
}

Key ScriptedBackend::WaitKey() {
  if (!arrived_.empty()) {
    Key k = arrived_.front();
    arrived_.pop_front();
    return k;
  }
  if (script_.empty()) throw ScriptEnded{};
  return NextScriptKey();
}

void ScriptedBackend::TakeAllTyped(const std::function<void(const Key&)>& take) {
  while (!arrived_.empty()) {
    const Key k = arrived_.front();
    arrived_.pop_front();
    take(k);
  }
  if (!typedBetweenSteps) return;
  while (auto k = typedBetweenSteps()) take(*k);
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
  // Takes one key at most: with a key at 30, Sleep(100) adds 30 to `slept` and returns 70. A key
  // at exactly 100 stays queued for a later sleep.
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
