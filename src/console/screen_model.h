// The 80x25 cell model of the text screen. Knows nothing of any terminal.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tarvex {

constexpr int kRows = 25;
constexpr int kColumns = 80;
constexpr int kScrollRows = 24;  // rows 1..24 scroll, row 25 never does

struct Cell {
  std::uint8_t ch = ' ';  // code page 437
  std::uint8_t fg = 7;    // 0..31, 16..31 blinking
  std::uint8_t bg = 0;    // 0..7
  bool operator==(const Cell&) const = default;
};

struct ScreenModel {
  std::array<std::array<Cell, kColumns>, kRows> cells{};
  int row = 1;     // cursor, 1-based
  int column = 1;  // cursor, 1-based
  bool cursorVisible = true;

  // What a terminal of 24 rows needs to choose its view: the characters
  // written on row 25 so far (each new text there shows for a moment), and
  // whether a line is being read right after a text on row 25 (its prompt
  // is there, so rows 2..25 show until the line is answered).
  unsigned row25Writes = 0;
  bool lineAfterRow25 = false;

  Cell& At(int r, int c) { return cells[r - 1][c - 1]; }
  const Cell& At(int r, int c) const { return cells[r - 1][c - 1]; }
  // The characters of a row as CP437 bytes (80 of them).
  std::string RowText(int r) const;
};

}  // namespace tarvex
