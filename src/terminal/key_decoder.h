// Turns the bytes a terminal sends for typed keys into the program's keys.
//
// Pure and self-contained: bytes in, keys out, no clock and no terminal.
// A lone ESC is ambiguous (the ESC key, or the start of a function key's
// sequence), so the decoder keeps it until more bytes come or the caller,
// having seen no byte for the escape delay, calls Flush().
//
// Any byte sequence is accepted: every byte is consumed, the state stays a
// few integers in size, and unknown escape sequences are swallowed up to
// their final byte.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "console/backend.h"

namespace tarvex {

// A key without a character: character 0 followed by the PC scan code.
Key ScanCodeKey(int scanCode);

// Control keys that stand in for F1 and F2 in terminals that take the
// function keys for themselves (F1 for their own help): no screen reads
// either as text, and no common terminal or multiplexer takes them.
constexpr unsigned char kFormFeedControl = 0x10;   // Ctrl-P: F1, the form feed
constexpr unsigned char kInputFormControl = 0x06;  // Ctrl-F: F2, the input-list form

// PC scan codes of the keys the terminal can send.
namespace scan {
constexpr int kShiftTab = 15;
constexpr int kF1 = 59;  // F2..F10 follow: 60..68
constexpr int kHome = 71;
constexpr int kUp = 72;
constexpr int kPageUp = 73;
constexpr int kLeft = 75;
constexpr int kRight = 77;
constexpr int kEnd = 79;
constexpr int kDown = 80;
constexpr int kPageDown = 81;
constexpr int kInsert = 82;
constexpr int kDelete = 83;
}  // namespace scan

class KeyDecoder {
 public:
  // Takes bytes; appends the keys they complete to `out`.
  void Feed(std::string_view bytes, std::vector<Key>& out);
  void Feed(unsigned char byte, std::vector<Key>& out);
  // No byte came for the escape delay: a lone ESC becomes the ESC key; any
  // other unfinished sequence or character is dropped.
  void Flush(std::vector<Key>& out);
  // Bytes are held that wait for more (or for Flush).
  bool Pending() const { return state_ != State::Ground; }

 private:
  enum class State { Ground, Escape, Csi, Ss3, LinuxFunction, MouseBytes, Utf8 };
  static constexpr int kMaxParams = 4;
  static constexpr int kMaxParamValue = 9999;

  void Ground(unsigned char byte, std::vector<Key>& out);
  void StartSequence(State state);
  // A parameter or intermediate byte of a CSI or SS3 sequence.
  void Parameter(unsigned char byte);
  void CsiFinal(unsigned char byte, std::vector<Key>& out);
  void Ss3Final(unsigned char byte, std::vector<Key>& out);
  void Utf8Byte(unsigned char byte, std::vector<Key>& out);

  State state_ = State::Ground;
  bool afterCr_ = false;  // a CR was the last byte: an LF right after it is the same ENTER

  // The sequence being read.
  std::array<int, kMaxParams> params_{};
  int paramCount_ = 0;    // parameters begun
  bool unusual_ = false;  // private marker, intermediate or too many parameters
  bool empty_ = true;     // no byte since ESC [ / ESC O
  int mouseLeft_ = 0;

  // The UTF-8 character being read.
  char32_t codePoint_ = 0;
  int utf8Left_ = 0;
  int utf8Length_ = 0;
};

}  // namespace tarvex
