// A scripted session: a run state on the scripted backend in a temporary
// working directory. Pre-fill files, feed keys, run the program (or call a
// screen directly), then read screen cells, the screens shown at pauses,
// files and printer bytes. The one harness of the scripted tests.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "console/screen_model.h"
#include "run/run_state.h"
#include "support/scripted_backend.h"

namespace tarvex::testing {

// Named keys for scripts; any other text is typed character by character.
inline const Key ENTER = kKeyEnter;
inline const Key ESC = kKeyEscape;
inline const Key BKSP = kKeyBackspace;
inline const Key F1 = kKeyF1;
inline const Key F2 = kKeyF2;

// Whether the backend keeps the screen as shown at each pause
// (backend.pauseScreens), so a test sees notices that erase themselves.
enum class PauseScreens { kDrop, kKeep };

class Session {
 public:
  // The run state has its constant tables filled, as start-up fills them,
  // so a screen can also be called directly.
  explicit Session(PauseScreens kept = PauseScreens::kDrop);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Adds keys to the script: F1, F2 and other two-character keys as one key,
  // any other text one key per character.
  void Keys(std::initializer_list<std::string> parts);
  void Keys(const std::vector<std::string>& parts);
  // Adds a paste to the script: its characters arrive all at once, when the
  // program asks for the first of them.
  void Paste(const std::string& text);

  // Runs the whole program from start-up until it exits or the script is
  // used up. Returns true when the program ended by itself (ESC).
  bool Run();
  // As Run(), with the keys given here.
  bool Run(std::initializer_list<std::string> parts);
  bool Run(const std::vector<std::string>& parts);

  // Files in the working directory.
  void WriteFile(const std::string& name, const std::string& bytes);
  std::string ReadFile(const std::string& name) const;
  bool FileExists(const std::string& name) const;
  // The names ending in ".tmp" in the folder `folder` of the working
  // directory (the directory itself by default): temporary files left.
  std::vector<std::string> TempFiles(const std::string& folder = "") const;
  // Bytes the printer received.
  std::string Printer() const { return FileExists("LPT1.PRN") ? ReadFile("LPT1.PRN") : ""; }

  // Screen: a row's 80 characters, with trailing blanks removed by Row().
  std::string Row(int r) const;
  std::string RawRow(int r) const { return rs->con.Screen().RowText(r); }
  // Text of `n` cells from (r, c), of the screen now or of another one.
  std::string Text(int r, int c, int n) const;
  static std::string Text(const ScreenModel& screen, int r, int c, int n);
  // Writes text at (row, column) in the current colour.
  void Put(int row, int column, const std::string& text);
  const Cell& At(int r, int c) const { return rs->con.Screen().At(r, c); }
  // The whole screen, one line per row (trailing blanks removed), for messages.
  std::string Dump() const;

  // Pauses, with PauseScreens::kKeep: the screen shown during the last pause
  // of `counts`; throws (failing the test) when there was none.
  const ScreenModel& AtLastPause(int counts) const;
  // The counts of the pauses after the title's.
  std::vector<int> Pauses() const;
  // True while the main menu waits for a choice.
  bool InMainMenu() const;

  std::filesystem::path dir;
  ScriptedBackend backend;
  std::unique_ptr<RunState> rs;
};

}  // namespace tarvex::testing
