// A whole program run for the list-maintenance screens that also keeps the
// screen at each pause, so a test sees notices that erase themselves, and
// helpers that build list files and read them back.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/program.h"
#include "base/failure.h"
#include "run/control_transfers.h"
#include "session/list_load_save.h"
#include "support/notice_bench.h"
#include "support/session.h"

namespace tarvex::testing {

class ListSession {
 public:
  ListSession() : rs(backend, files.dir) { rs.list.FillConstantTables(); }

  // Runs the program from start-up with these keys until it exits (true)
  // or the script is used up (false).
  bool Run(std::initializer_list<std::string> parts) {
    Keys(parts);
    try {
      RunProgram(rs);
      return true;
    } catch (const ScriptEnded&) {
      return false;
    }
  }

  // Adds keys to the script without running (for calling a screen directly).
  void Keys(std::initializer_list<std::string> parts) {
    for (const std::string& p : parts) {
      if (p.size() == 2 && p[0] == '\0') {
        backend.Push(p);
      } else {
        for (char c : p) backend.Push(std::string(1, c));
      }
    }
  }

  void WriteFile(const std::string& name, const std::string& bytes) { files.WriteFile(name, bytes); }
  std::string ReadFile(const std::string& name) const { return files.ReadFile(name); }

  std::string Row(int r) const {
    std::string s = rs.con.Screen().RowText(r);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  std::string Text(int r, int c, int n) const { return rs.con.Screen().RowText(r).substr(c - 1, n); }
  const Cell& At(int r, int c) const { return rs.con.Screen().At(r, c); }
  // The screen shown during the last pause of `counts`; fails the test if
  // there was none.
  const ScreenModel& AtLastPause(int counts) const {
    for (std::size_t i = backend.pauses.size(); i-- > 0;) {
      if (backend.pauses[i] == counts) return backend.atPause[i];
    }
    ADD_FAILURE() << "no pause of " << counts;
    return rs.con.Screen();
  }
  static std::string Text(const ScreenModel& screen, int r, int c, int n) {
    return screen.RowText(r).substr(c - 1, n);
  }
  // The pauses after the title's.
  std::vector<int> Pauses() const {
    std::vector<int> p = backend.pauses;
    if (!p.empty() && p.front() == 3000) p.erase(p.begin());
    return p;
  }
  // True while the main menu waits for a choice.
  bool InMainMenu() const { return Text(24, 25, 33) == "ENTER CHOICE (<ESCAPE> TO EXIT): "; }

  Session files;  // the temporary working directory
  PauseCapturingBackend backend;
  RunState rs;
};

// The bytes of a list file saved from a store that `fill` prepares.
inline std::string ListBytes(const std::function<void(StockList&)>& fill) {
  Session s;
  s.rs->list.FillConstantTables();
  fill(s.rs->list);
  s.rs->list.CurrentList = 1;
  EXPECT_THROW(WriteList(*s.rs), ToMainMenu);
  return s.ReadFile("DATA1.LIS");
}

// Loads these list-file bytes into `out`; false when the load gave the
// "NO STOCKS IN LIST" notice.
inline bool TryLoad(const std::string& bytes, StockList& out) {
  Session s;
  s.rs->list.FillConstantTables();
  s.WriteFile("DATA1.LIS", bytes);
  s.rs->list.CurrentList = 1;
  const int bells = s.backend.bells;
  EXPECT_THROW(LoadList(*s.rs), ToMainMenu);
  out = s.rs->list;
  return s.backend.bells == bells;
}

// The store as a load of these list-file bytes leaves it.
inline StockList Loaded(const std::string& bytes) {
  StockList out;
  EXPECT_TRUE(TryLoad(bytes, out)) << "the file did not load";
  return out;
}

// Text the loader skips before the marker: a save drops it, so a file that
// starts with it tells whether a save took place.
inline const std::string kUnsavedMark = "NOT SAVED YET\r\n";

}  // namespace tarvex::testing
