// What the console needs of a screen and keyboard: the terminal backend and
// the scripted backend of the tests implement it.
#pragma once

#include <poll.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "console/screen_model.h"

namespace tarvex {

// A key as PollKey returns it: one character (ENTER 13, ESC 27, BACKSPACE 8,
// printable CP437), or character 0 followed by a scan code.
using Key = std::string;

inline const Key kKeyEnter = "\r";
inline const Key kKeyEscape = "\x1b";
inline const Key kKeyBackspace = "\b";
inline const Key kKeyF1 = std::string("\0;", 2);  // scan code 59
inline const Key kKeyF2 = std::string("\0<", 2);  // scan code 60

class Backend {
 public:
  virtual ~Backend() = default;
  // Shows the cell model and the cursor.
  virtual void Present(const ScreenModel& screen) = 0;
  // A key the user has typed, if any; never waits.
  virtual std::optional<Key> PollKey() = 0;
  // A key already typed that the program has not asked for, looked at
  // between two steps so that event keys act at once. Never waits. The
  // terminal looks at its input here at most every few milliseconds; its
  // waits and pauses look at once. Keys are taken one at a time, as the
  // program makes room for them: what it does not take yet stays in the
  // terminal's own input queue.
  virtual std::optional<Key> ReadAvailable() = 0;
  // Every key typed so far and not yet handed out, at this moment: those the
  // backend holds and those waiting in the terminal's input queue, each
  // given to `take` in the order typed. Never waits; keys that arrive
  // meanwhile are left for later. A pause begins with it to cut what waits,
  // key by key, so that a long burst is never held whole.
  virtual void TakeAllTyped(const std::function<void(const Key&)>& take) = 0;
  // Blocks until a key comes.
  virtual Key WaitKey() = 0;
  // Sleeps for a pause of `counts` (3000 is the title pause). Returns early
  // when input arrives, with the counts still to sleep; 0 when done.
  virtual int Sleep(int counts) = 0;
  // One step of an animation (the exploding window): shows it briefly.
  virtual void Frame(const ScreenModel& screen) = 0;
  virtual void Bell() = 0;
  // Waits for something outside the program (a command it hands text to):
  // until one of `fds` is ready (poll's events and revents) or `deadline`
  // passes. Returns the number of ready descriptors, 0 when none is (the
  // deadline, or a wake-up for something else). Keys typed meanwhile are
  // kept for later. The terminal watches its input and signals meanwhile:
  // Ctrl-C and the ending signals end the run at once, as in its other
  // waits; this one, the plain poll(), watches `fds` alone.
  virtual int WaitOutside(pollfd* fds, std::size_t count,
                          std::chrono::steady_clock::time_point deadline);
};

}  // namespace tarvex
