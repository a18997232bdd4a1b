// Where an answer is about to be typed, and what the screen showed from
// there on: a refused answer is erased by putting back what lay under it
// (blanks, a window's frame it ran over), so that it never stays on the
// screen when its question is asked again.
#pragma once

#include "console/console.h"
#include "console/screen_model.h"

namespace tarvex {

class AnswerPlace {
 public:
  // The place at the cursor, before the prompt or the answer is written.
  explicit AnswerPlace(const Console& con);

  // Puts back the cells from the place to the end of the rows the answer's
  // echo took: those up to the row before the cursor's (a read leaves the
  // cursor at the start of the row after the answer), and the cursor's own
  // row too when `withCursorRow` (a message written after the answer). Rows
  // that scrolled up since are followed; a row scrolled in from below gets
  // blanks. Leaves the cursor at the place.
  void PutBack(Console& con, bool withCursorRow = false) const;

  // Puts back the `length` cells an answer echoed from the place took
  // (wrapped at column 80 where the echo wrapped), following the rows
  // scrolled up since, whatever was written after it. Leaves the cursor
  // at the place.
  void PutBackAnswer(Console& con, int length) const;

  // The place's row now (after the rows scrolled since) and column.
  int Row(const Console& con) const;
  int Column() const { return column_; }

 private:
  // The cell of the screen now at (r, c) as it was at the place's time.
  void PutBackCell(Console& con, int shift, int r, int c) const;

  ScreenModel before_;
  int row_;
  int column_;
  long scrolls_;
};

}  // namespace tarvex
