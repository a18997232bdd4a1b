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

int ScriptedBackend::Sleep(int counts) {
  pauses.push_back(counts);
  if (keepPauseScreens) pauseScreens.push_back(lastPresented_);
  return 0;
}

void ScriptedBackend::Frame(const ScreenModel& screen) {
  if (keepFrames) frames.push_back(screen);
}

}  // namespace tarvex::testing
