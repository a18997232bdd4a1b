// The console: the screen as a print target, the cursor and colours, the
// keyboard with its line input, pauses, and the F1/F2 event keys.
//
// Every console operation first looks for event keys, so F1 and F2 act
// between any two steps of the program and during every wait.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/print_target.h"
#include "console/backend.h"
#include "console/screen_model.h"

namespace tarvex {

class Console : public PrintTarget {
 public:
  explicit Console(Backend& backend);

  // Screen and cursor.
  void ClearScreen();
  void SetColour(std::optional<int> foreground, std::optional<int> background = std::nullopt);
  void MoveCursor(std::optional<int> row, std::optional<int> column = std::nullopt,
                  std::optional<bool> visible = std::nullopt);
  int CursorRow() const { return screen_.row; }
  int CursorColumn() const { return screen_.column; }
  void Beep();
  int Foreground() const { return fg_; }
  int Background() const { return bg_; }

  // Print items on the screen. Text passing column 80 continues on the next
  // line: a character written in column 80 leaves the cursor there, and the
  // next character goes to column 1 of the next line. Character 13 ends the
  // line.
  void PrintText(std::string_view text) override;
  void EndLine() override;
  int Column() const override { return screen_.column; }

  // Keyboard.
  // A key if one is waiting, else the empty text. Event keys are never returned.
  Key PollKey();
  // Waits for a key (blocking in the backend).
  Key WaitKey();
  // Writes the prompt, reads one edited line of at most 255 characters with
  // echo; the cursor then goes to column 1 of the next line.
  std::string ReadLine(std::string_view prompt);
  // Writes the prompt (and "? "), reads a line and takes one field from it.
  // A line of more than one field shows "?Redo from start" on the row below
  // for a short pause; then it and the line are erased and the prompt is
  // asked again where it was.
  std::string ReadField(std::string_view prompt, bool questionMark);

  // A pause of `counts` (3000 is the title pause). Event keys act during it.
  void Pause(int counts);
  // Shows one step of an animation.
  void Frame();
  // Shows the screen now (the backend is otherwise updated at waits).
  void Present();
  // Shows the screen and waits for something outside the program (see
  // Backend::WaitOutside); event keys and keys typed meanwhile act
  // afterwards, at the next console operation.
  int WaitOutside(pollfd* fds, std::size_t count, std::chrono::steady_clock::time_point deadline);

  // Runs before every wait for a key and every pause (the printer writes
  // out what it has gathered).
  void SetBeforeWait(std::function<void()> f) { beforeWait_ = std::move(f); }

  // Event keys.
  void SetEventHandlers(std::function<void()> f1, std::function<void()> f2);
  void EnableF1();
  // Enables F2 again; a press made while it was latched acts now.
  void EnableF2();
  bool F2Enabled() const { return f2Enabled_; }
  // Looks for event keys typed so far and runs their handlers.
  void CheckEvents();
  // Holds event keys back (nesting); Release acts on those pressed meanwhile.
  void HoldEvents() { ++holdDepth_; }
  void ReleaseEvents();
  // Drops one hold without acting on held keys (used while unwinding).
  void DropHold() {
    if (holdDepth_ > 0) --holdDepth_;
  }

  const ScreenModel& Screen() const { return screen_; }
  ScreenModel& MutableScreen() { return screen_; }
  // How often rows 1..24 have scrolled up since the console began: the rows
  // of what was on the screen earlier are found again by the difference.
  long Scrolls() const { return scrolls_; }

 private:
  void PutChar(unsigned char ch);
  // Notes the row a character was written on, for the view of a 24-row
  // terminal.
  void NoteWrittenRow(int row);
  void NewLine();
  void ScrollUp();
  // Takes a key from the backend or the type-ahead; event keys are queued.
  bool IsEvent(const Key& key);
  void Absorb(const Key& key);
  void RunPendingEvents();
  // The start of a pause: what waits, held here or still in the terminal,
  // is cut to the pause's bound.
  void CutTypeAhead();

  Backend& backend_;
  ScreenModel screen_;
  long scrolls_ = 0;
  int fg_ = 7;
  int bg_ = 0;
  // Keys typed ahead. While the program reads or works they are taken from
  // the backend only as room is made, at most kHeldLimit here (the terminal
  // backend reads at most 256 at once besides, so that the program holds at
  // most 4,096); the rest wait in the terminal's input queue, and none is
  // lost. A pause cuts what waits to kPauseLimit, as many as the PC's
  // keyboard buffer held, and keeps no more of the keys typed during it:
  // a burst of stray keys then costs at most fifteen answers. F1 and F2 are
  // counted apart and never dropped.
  static constexpr std::size_t kHeldLimit = 4096 - 256;
  static constexpr std::size_t kPauseLimit = 15;
  std::deque<Key> typeAhead_;
  int pauseDepth_ = 0;       // pauses under way (F1's notice pauses inside one)
  bool droppedKey_ = false;  // a key was dropped in this pause

  std::function<void()> beforeWait_;
  std::function<void()> f1Handler_;
  std::function<void()> f2Handler_;
  bool f1Enabled_ = false;
  bool f2Enabled_ = false;
  bool inF1_ = false;
  bool inF2_ = false;
  // A character was written in column 80: the next one starts a new line.
  bool wrapPending_ = false;
  // The last character written went to row 25.
  bool lastTextOnRow25_ = false;
  int pendingF1_ = 0;
  bool pendingF2_ = false;
  int holdDepth_ = 0;
};

// Holds the event keys back for a scope; on normal exit the caller calls
// Release() so that a held event may act (and throw) outside a destructor.
class EventHold {
 public:
  explicit EventHold(Console& con) : con_(con) { con_.HoldEvents(); }
  ~EventHold();
  void Release();
  EventHold(const EventHold&) = delete;
  EventHold& operator=(const EventHold&) = delete;

 private:
  Console& con_;
  bool held_ = true;
};

}  // namespace tarvex
