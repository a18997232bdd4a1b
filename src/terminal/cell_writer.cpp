#include "terminal/cell_writer.h"

#include <algorithm>

namespace tarvex {

namespace {

bool IsBlank(const Cell& cell) { return cell.ch == ' ' || cell.ch == 0; }

// Two cells look the same: a blank shows its background only.
bool LookAlike(const Cell& a, const Cell& b) {
  if (IsBlank(a) && IsBlank(b)) return a.bg == b.bg;
  return a == b;
}

// Cells jumped over by rewriting them, where that is shorter than a jump.
constexpr int kShortGap = 4;

}  // namespace

CellWriter::Look CellWriter::LookOf(const Cell& cell) const {
  Look look;
  const int foreground = cell.fg & 15;
  look.blink = cell.fg >= 16;
  // With eight colours the bright ones are their dark colour in bold.
  look.bold = foreground >= 8 && !s_.sixteenColours;
  if (s_.colours) {
    look.foreground = s_.sixteenColours ? foreground : foreground & 7;
    look.background = cell.bg & 7;
  } else {
    // Dark on light (the title window's black on white) as reverse video.
    look.reverse = (cell.bg & 7) != 0;
  }
  return look;
}

bool CellWriter::ShowsAs(const Cell& cell) const {
  if (!lookKnown_) return false;
  const Look look = LookOf(cell);
  return look == look_ ||
         (IsBlank(cell) && look.background == look_.background && look.reverse == look_.reverse);
}

void CellWriter::SetLook(std::string& out, const Cell& cell) {
  if (ShowsAs(cell)) return;
  const Look look = LookOf(cell);
  // Bold, blink and reverse can only be switched off with everything else.
  const bool fresh = !lookKnown_ || (look_.bold && !look.bold) || (look_.blink && !look.blink) ||
                     (look_.reverse && !look.reverse);
  if (fresh) {
    out += s_.plain;
    look_ = Look{};
  }
  if (look.bold && !look_.bold) out += s_.bold;
  if (look.blink && !look_.blink) out += s_.blink;
  if (look.reverse && !look_.reverse) out += s_.reverse;
  if (look.foreground >= 0 && look.foreground != look_.foreground) {
    out += s_.foreground[static_cast<std::size_t>(look.foreground)];
  }
  if (look.background >= 0 && look.background != look_.background) {
    out += s_.background[static_cast<std::size_t>(look.background)];
  }
  look_ = look;
  lookKnown_ = true;
}

void CellWriter::MoveTo(std::string& out, int row, int column) {
  if (row == row_ && column == column_) return;
  if (row == row_ && column == column_ - 1 && !s_.left.empty()) {
    out += s_.left;
  } else {
    out += s_.moveTo(row, column);
  }
  row_ = row;
  column_ = column;
}

std::string CellWriter::Update(const ScreenModel* shown, const ScreenModel& wanted, int lines,
                               int columns) {
  std::string out;
  if (shown == nullptr) {
    // Plain colours first, so that a terminal larger than the model is
    // cleared to its usual background.
    out += s_.plain;
    lookKnown_ = true;
    look_ = Look{};
    out += s_.clear;
    row_ = -1;
    column_ = -1;
  }
  for (int r = 0; r < kRows && r < lines; ++r) {
    for (int c = 0; c < kColumns && c < columns; ++c) {
      const Cell& cell = wanted.cells[r][c];
      if (shown != nullptr && LookAlike(cell, shown->cells[r][c])) continue;
      const bool lastCell = r == lines - 1 && c == columns - 1;
      // Without the late wrap the bottom right cell would scroll the screen.
      if (lastCell && !s_.lateWrap) continue;
      // A few unchanged cells in the colours in force are written again
      // instead of jumped over.
      if (row_ == r && column_ >= 0 && column_ < c && c - column_ <= kShortGap) {
        bool rewrite = true;
        for (int g = column_; g < c && rewrite; ++g) rewrite = ShowsAs(wanted.cells[r][g]);
        if (rewrite) {
          for (int g = column_; g < c; ++g) out += s_.glyphs[wanted.cells[r][g].ch];
          column_ = c;
        }
      }
      MoveTo(out, r, c);
      SetLook(out, cell);
      if (IsBlank(cell) && !s_.clearToEnd.empty() && !look_.reverse && columns == kColumns &&
          kColumns - c > kShortGap) {
        // The rest of the row blank in one background: cleared at once (on
        // a wider terminal the clear would colour the cells past the model;
        // in reverse video it would not: a clear takes the colour alone).
        bool restBlank = true;
        for (int g = c + 1; g < kColumns && restBlank; ++g) {
          restBlank = LookAlike(wanted.cells[r][g], cell);
        }
        if (restBlank) {
          out += s_.clearToEnd;
          break;
        }
      }
      out += s_.glyphs[cell.ch];
      // After the last column the cursor is where the terminal likes it.
      if (c + 1 < columns) {
        column_ = c + 1;
      } else {
        row_ = -1;
        column_ = -1;
      }
    }
  }
  const int visible = wanted.cursorVisible ? 1 : 0;
  if (visible != cursorVisible_) {
    out += visible ? s_.showCursor : s_.hideCursor;
    cursorVisible_ = visible;
  }
  MoveTo(out, std::clamp(wanted.row, 1, kRows) - 1, std::clamp(wanted.column, 1, kColumns) - 1);
  return out;
}

void CellWriter::Forget() {
  lookKnown_ = false;
  row_ = -1;
  column_ = -1;
  cursorVisible_ = -1;
}

std::string CellWriter::Restore() {
  Forget();
  return s_.plain + s_.showCursor;
}

}  // namespace tarvex
