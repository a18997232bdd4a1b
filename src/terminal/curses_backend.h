// The real terminal: the cell model shown on a terminal set up by ncursesw,
// keys read from the raw bytes of standard input.
//
// Curses sets the terminal up and gives it back; the cells are written by
// the backend itself (a CellWriter: only what changed, one write per
// update). Input is read by the backend itself too (curses' keypad decoding
// is off) and decoded by a KeyDecoder, so that every function-key form of
// the common terminals is known and a lone ESC is told from a key's
// sequence by a short delay.
//
// A terminal of 80x24 shows a 24-row view of the screen (ShortView); a
// smaller one a notice of the size needed, while typed keys wait.
//
// Nothing here waits by spinning: key waits and pauses block in poll() on
// standard input and the signal pipe.
//
// Ctrl-Z (or SIGTSTP) suspends the program with the terminal given back, as
// a shell's job control expects; after `fg` the screen is drawn again and
// the run goes on where it was.
//
// The run ends with an exception when the terminal goes away (TerminalClosed)
// or an ending signal comes (TerminalSignal); the waits throw it, so the
// stack unwinds and main restores the terminal.
#pragma once

#include <array>
#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "console/backend.h"
#include "terminal/cell_writer.h"
#include "terminal/key_decoder.h"
#include "terminal/short_view.h"

struct screen;  // curses' SCREEN

namespace tarvex {

// The terminal cannot be used (standard input or output is not a terminal,
// or its type is unknown).
struct TerminalError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Not failures of the program's work, so not derived from std::exception:
// no handler of the program catches them on the way out.
struct TerminalClosed {};
struct TerminalSignal {
  int number;  // SIGINT (also for a typed Ctrl-C), SIGTERM or SIGHUP
};

// How the terminal is to be used, as the user asks for it.
struct TerminalOptions {
  // The terminal's default colours only: reverse video for what the
  // screens show dark on light, bold for the bright colours, blink kept.
  bool monochrome = false;
};

// The options the environment asks for: NO_COLOR set (to any value) asks
// for monochrome.
TerminalOptions TerminalOptionsFromEnvironment();

class CursesBackend final : public Backend {
 public:
  // Takes over the terminal; throws TerminalError when it cannot (also for
  // a terminal type that cannot address the cursor), before anything is
  // written to it.
  explicit CursesBackend(TerminalOptions options = {});
  ~CursesBackend() override;
  CursesBackend(const CursesBackend&) = delete;
  CursesBackend& operator=(const CursesBackend&) = delete;

  // Gives the terminal back as it was. Safe to call more than once.
  void Restore();
  // Restores the terminal of the backend in use, if any (for a fatal end).
  static void RestoreActive();

  void Present(const ScreenModel& screen) override;
  std::optional<Key> PollKey() override;
  std::optional<Key> ReadAvailable() override;
  void TakeAllTyped(const std::function<void(const Key&)>& take) override;
  Key WaitKey() override;
  int Sleep(int counts) override;
  void Frame(const ScreenModel& screen) override;
  void Bell() override;
  int WaitOutside(pollfd* fds, std::size_t count,
                  std::chrono::steady_clock::time_point deadline) override;

 private:
  using Clock = std::chrono::steady_clock;

  void SetUpColours();
  void SetUpGlyphs(bool utf8);
  void NoteEmergencyRestore();
  // Shows latest_ (or the size notice when the terminal is too small).
  void Draw();
  // Smaller than 80x24: the size notice shows, and typed keys are held
  // until the screen fits again, never acted on unseen.
  bool TooSmall() const;
  void Resize();
  // Ctrl-Z or SIGTSTP: gives the terminal back and stops; once continued
  // takes the terminal again and redraws the screen as it was.
  void Suspend();
  // Runs again after a stop (its own or another's SIGSTOP): the program's
  // terminal modes and the whole screen are set again.
  void Resume();

  // One wait in poll() until input, a signal, the escape delay, or
  // `deadline` (Clock::time_point::max() for no deadline); handles them.
  // The `extra` descriptors of a wait outside are polled too (their
  // revents set); returns how many of them are ready.
  int WaitOnce(Clock::time_point deadline, pollfd* extra = nullptr, std::size_t extraCount = 0);
  // One read of at most `most` bytes of input, decoded; Ctrl-C and Ctrl-Z
  // are noted, every other key goes to `take`. Returns the bytes read (0 at
  // the end of the input or when nothing could be read).
  std::size_t ReadInput(std::size_t most, const std::function<void(Key)>& take);
  // Into the queue; while the terminal is too small or a command outside is
  // waited for (keys are then read on so that Ctrl-C is seen) a full queue
  // drops the key with one beep.
  void Queue(Key key);
  // Throws the end of the run if it has come and the stack is not already
  // unwinding; tells whether the run is ending.
  bool CheckEnd();
  std::optional<Key> TakeKey();

  ::screen* screen_ = nullptr;
  std::chrono::milliseconds escapeDelay_;
  KeyDecoder decoder_;
  std::deque<Key> queue_;
  Clock::time_point lastByte_{};
  Clock::time_point lastLook_{};  // the last look at the terminal for input
  bool closed_ = false;
  bool interrupted_ = false;   // Ctrl-C typed
  bool suspendTyped_ = false;  // Ctrl-Z typed
  bool droppedKey_ = false;    // a key typed while too small was dropped

  ScreenModel latest_;
  bool haveModel_ = false;
  ScreenModel shown_;  // as written to the terminal (the view, on 24 rows)
  bool shownValid_ = false;
  ShortView shortView_;
  bool showingNotice_ = false;

  TerminalOptions options_;
  bool colours_ = false;
  bool sixteenColours_ = false;
  std::array<wchar_t, 256> glyphs_{};
  std::optional<CellWriter> writer_;
};

}  // namespace tarvex
