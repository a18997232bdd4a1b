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
  return row_ - static_cast<int>(con.Scrolls() - scrolls_);
}

void AnswerPlace::PutBack(Console& con, bool withCursorRow) const {
  const int shift = row_ > kScrollingRows ? 0 : static_cast<int>(con.Scrolls() - scrolls_);
  const int first = row_ - shift;
  const int last = withCursorRow ? con.CursorRow() : con.CursorRow() - 1;
  ScreenModel& screen = con.MutableScreen();
  for (int r = std::max(first, 1); r <= last; ++r) {
    const int from = r == first ? column_ : 1;
    const int was = r > kScrollingRows ? r : r + shift;
    for (int c = from; c <= kColumns; ++c) {
      if (was <= kScrollingRows || r > kScrollingRows) {
        screen.At(r, c) = before_.At(was, c);
      } else {
        screen.At(r, c).ch = ' ';
      }
    }
  }
  con.MoveCursor(std::max(first, 1), column_);
}

}  // namespace tarvex
