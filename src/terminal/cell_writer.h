// Turns changes of the cell model into the bytes a terminal needs: cursor
// jumps, colour and attribute changes, glyphs. The terminal's colour and
// cursor are remembered between updates, so an update sends only what
// changed: an echoed character is the character alone.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "console/screen_model.h"

namespace tarvex {

// The control strings of the terminal in use (from its terminfo entry).
struct TerminalStrings {
  std::function<std::string(int row, int column)> moveTo;  // 0-based
  std::string left;   // cursor one column left, if the terminal has it
  std::string clear;  // clears the whole screen
  // Clears to the end of the line in the background in force; empty when
  // the terminal would clear in its own colours instead.
  std::string clearToEnd;
  std::string plain;  // all attributes and colours off
  std::string bold;
  std::string blink;
  std::string reverse;
  std::string hideCursor;
  std::string showCursor;
  // Without colours the cells keep what tells them apart: bold for the
  // bright foregrounds, reverse video for a background that is not black.
  bool colours = false;
  bool sixteenColours = false;
  std::array<std::string, 16> foreground;  // by PC colour number
  std::array<std::string, 8> background;
  // The cursor stays on a glyph written in the last column until the next
  // one (the bottom right cell can then be written without a scroll).
  bool lateWrap = true;
  std::array<std::string, 256> glyphs;  // each CP437 code as the terminal shows it
};

class CellWriter {
 public:
  explicit CellWriter(TerminalStrings strings) : s_(std::move(strings)) {}

  // The bytes that change the terminal from `shown` (nullptr: unknown, the
  // whole model is written on a cleared screen) to `wanted`, ending with the
  // cursor as `wanted` has it. The model stands at the top left of a
  // terminal of `lines` x `columns`.
  std::string Update(const ScreenModel* shown, const ScreenModel& wanted, int lines, int columns);
  // Something else has written to the terminal: its colour, cursor position
  // and cursor visibility are no longer known.
  void Forget();
  // Plain attributes and a visible cursor, for giving the terminal back.
  std::string Restore();

 private:
  // Attributes of a cell as the terminal shows them.
  struct Look {
    int foreground = -1;  // colour index sent, -1 none
    int background = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool operator==(const Look&) const = default;
  };
  Look LookOf(const Cell& cell) const;
  // The cell would show right in the attributes in force.
  bool ShowsAs(const Cell& cell) const;
  void SetLook(std::string& out, const Cell& cell);
  void MoveTo(std::string& out, int row, int column);

  TerminalStrings s_;
  bool lookKnown_ = false;
  Look look_;
  int row_ = -1;  // the terminal's cursor, -1 unknown
  int column_ = -1;
  int cursorVisible_ = -1;  // -1 unknown
};

}  // namespace tarvex
