/*
 * Take keeps the last row 25 write count and a notice's deadline; View reads the deadline to pick
 * the rows, and Expire clears it once passed so that NextChange stops reporting it.
 */
#include "terminal/short_view.h"

#include <algorithm>

#include "terminal/terminal_timing.h"

namespace tarvex {

void ShortView::Take(const ScreenModel& screen, Clock::time_point now) {
  // The first screen only sets the baseline count: text already on row 25 starts no notice.
  const bool written = seen_ && screen.row25Writes != row25Writes_;
  seen_ = true;
  row25Writes_ = screen.row25Writes;
  if (screen.lineAfterRow25) {
    // The prompt's view shows row 25 itself; once it is answered the view
    // is rows 1..24 again, whatever was written there meanwhile.
    noticeUntil_ = Clock::time_point::max();
  } else if (written) {
    noticeUntil_ = now + kRow25NoticeDuration;
  }
}

ScreenModel ShortView::View(const ScreenModel& screen, Clock::time_point now) const {
  ScreenModel view = screen;
  const auto blankRow = [&view](int r) {
    for (Cell& c : view.cells[r - 1]) c = Cell{};
  };
  if (screen.lineAfterRow25) {
    for (int r = 1; r <= kViewRows; ++r) view.cells[r - 1] = screen.cells[r];
    // The cursor moves up with the rows: 25 becomes 24, while row 1, out of view, is held at 1.
    view.row = std::max(1, screen.row - 1);
  } else if (noticeUntil_ != Clock::time_point::max() && now < noticeUntil_) {
    view.cells[kViewRows - 1] = screen.cells[kRows - 1];
    view.row = std::min(screen.row, kViewRows);
  } else {
    view.row = std::min(screen.row, kViewRows);
  }
  blankRow(kRows);
  return view;
}

bool ShortView::Expire(Clock::time_point now) {
  // A deadline equal to now is over, as in View's strict comparison.
  if (noticeUntil_ == Clock::time_point::max() || now < noticeUntil_) return false;
  noticeUntil_ = Clock::time_point::max();
  return true;
}

}  // namespace tarvex
