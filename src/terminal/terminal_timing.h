// The terminal's time constants: how long a pause count lasts, how long a
// lone ESC waits for the rest of a key's sequence, how long a frame of an
// animation stays.
#pragma once

#include <chrono>

namespace tarvex {

// Between two steps the console asks for typed keys; the terminal itself is
// looked at no more often than this while the program draws (waits and
// pauses look at once), so that a screen of many writes costs no system
// call per write and event keys still act within a blink.
constexpr std::chrono::milliseconds kInputLookInterval{2};

// Two thirds of a millisecond per pause count: the title's 3000 is 2 s,
// 1500 is 1 s, 600 is 400 ms, and the ratios between pauses stay exact.
constexpr std::chrono::microseconds PauseDuration(int counts) {
  return std::chrono::microseconds(counts <= 0 ? 0 : static_cast<long long>(counts) * 2000 / 3);
}

// The counts still to sleep when `left` of a pause remains (rounded up, so a
// pause cut short by a key is never ended early by the rounding).
constexpr int CountsLeft(std::chrono::microseconds left) {
  if (left.count() <= 0) return 0;
  return static_cast<int>((left.count() * 3 + 1999) / 2000);
}

constexpr std::chrono::milliseconds kFrameDuration{25};

// On a terminal of 24 rows a new text on row 25 shows this long in the
// view's last row (the time of a notice).
constexpr std::chrono::milliseconds kRow25NoticeDuration{1000};
constexpr std::chrono::milliseconds kDefaultEscapeDelay{25};

// The escape delay: the ESCDELAY environment value in milliseconds when it
// is a whole number from 0 to 10000, else the default.
std::chrono::milliseconds EscapeDelay(const char* environmentValue);

}  // namespace tarvex
