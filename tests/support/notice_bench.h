// A run state on a scripted backend that also keeps the screen as it stood
// at each pause, so a test can see a notice that erases itself afterwards.
#pragma once

#include <string>
#include <vector>

#include "run/run_state.h"
#include "support/scripted_backend.h"
#include "support/session.h"

namespace tarvex::testing {

class PauseCapturingBackend : public ScriptedBackend {
 public:
  void Present(const ScreenModel& screen) override {
    lastShown_ = screen;
    ScriptedBackend::Present(screen);
  }
  int Sleep(int counts) override {
    atPause.push_back(lastShown_);
    return ScriptedBackend::Sleep(counts);
  }

  std::vector<ScreenModel> atPause;  // the screen shown during each pause

 private:
  ScreenModel lastShown_;
};

struct NoticeBench {
  NoticeBench() : rs(backend, session.dir) { rs.list.FillConstantTables(); }

  // Types keys into the script: two-character keys whole, other text per character.
  void Keys(std::initializer_list<std::string> parts) {
    for (const std::string& p : parts) {
      if (p.size() == 2 && p[0] == '\0') {
        backend.Push(p);
      } else {
        for (char c : p) backend.Push(std::string(1, c));
      }
    }
  }

  // Writes text at a position in the current colour.
  void Put(int row, int column, const std::string& text) {
    rs.con.MoveCursor(row, column);
    rs.con.PrintText(text);
  }

  // `n` characters of a screen from (row, column).
  static std::string Text(const ScreenModel& screen, int row, int column, int n) {
    return screen.RowText(row).substr(column - 1, n);
  }
  std::string Text(int row, int column, int n) const {
    return Text(rs.con.Screen(), row, column, n);
  }

  Session session;  // provides the temporary working directory
  PauseCapturingBackend backend;
  RunState rs;
};

}  // namespace tarvex::testing
