/*
 * Remembers the screen, the cursor and the scroll count at the moment an answer begins, and later
 * restores the cells the answer covered. Scrolling since then is allowed for by shifting rows.
 */
#include "console/answer_place.h"

#include <algorithm>

namespace tarvex {

namespace {
constexpr int kScrollingRows = 24;  // rows 1..24 scroll, row 25 never
}

AnswerPlace::AnswerPlace(const Console& con)
    : before_(con.Screen()),
      row_(con.CursorRow()),
      column_(con.CursorColumn()),
      scrolls_(con.Scrolls()) {}

int AnswerPlace::Row(const Console& con) const {
  if (row_ > kScrollingRows) return row_;
  // Asked on row 23 with one scroll since, the answer now starts on row 22; enough scrolls make
  // this 0 or less, above the screen.
  return row_ - static_cast<int>(con.Scrolls() - scrolls_);
}

void AnswerPlace::PutBackCell(Console& con, int shift, int r, int c) const {
  Cell& cell = con.MutableScreen().At(r, c);
  // After 2 scrolls, row 10 shows what was on row 12, while row 23 would need row 25, which never
  // scrolls, and is blanked instead.
  const int was = r > kScrollingRows ? r : r + shift;
  if (was <= kScrollingRows || r > kScrollingRows) {
    cell = before_.At(was, c);
  } else {
    cell.ch = ' ';  // a row scrolled in from below
  }
}

void AnswerPlace::PutBack(Console& con, bool withCursorRow) const {
  const int shift = row_ > kScrollingRows ? 0 : static_cast<int>(con.Scrolls() - scrolls_);
  const int first = row_ - shift;
  const int last = withCursorRow ? con.CursorRow() : con.CursorRow() - 1;
  for (int r = std::max(first, 1); r <= last; ++r) {
    // Only the answer's first row starts at its column. If that row has scrolled off, r starts at
    // 1 and differs from `first`, so whole rows are restored.
    for (int c = r == first ? column_ : 1; c <= kColumns; ++c) PutBackCell(con, shift, r, c);
  }
  con.MoveCursor(std::max(first, 1), column_);
}

void AnswerPlace::PutBackAnswer(Console& con, int length) const {
  const int shift = row_ > kScrollingRows ? 0 : static_cast<int>(con.Scrolls() - scrolls_);
  const int first = row_ - shift;
  int r = first;
  int c = column_;
  for (int k = 0; k < length && r <= kRows; ++k) {
    // Cells above the screen are not written but still use up the length.
    if (r >= 1) PutBackCell(con, shift, r, c);
    if (++c > kColumns) {
      c = 1;
      ++r;
    }
  }
  con.MoveCursor(std::max(first, 1), column_);
}

}  // namespace tarvex
