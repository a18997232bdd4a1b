// The 25-row screen on a terminal of 24 rows (the default size of most
// terminals, and of every multiplexer window not resized): which 24 rows
// show.
//
// Rows 1..24 show, except while a line is read right after a text on row 25
// (a "PRESS <ENTER>" prompt there): then rows 2..25, until the line is
// answered. Any other new text on row 25 (a notice) shows in the view's last
// row for a moment, then rows 1..24 again.
#pragma once

#include <chrono>

#include "console/screen_model.h"

namespace tarvex {

constexpr int kViewRows = 24;

class ShortView {
 public:
  using Clock = std::chrono::steady_clock;

  // Takes a screen as it is presented: a new text on row 25 starts its
  // moment in the view.
  void Take(const ScreenModel& screen, Clock::time_point now);
  // The view of `screen`: a model whose rows 1..24 are the rows to show
  // (row 25 blank), the cursor on its row in the view.
  ScreenModel View(const ScreenModel& screen, Clock::time_point now) const;
  // When the view changes by itself (a notice's moment ends); max if never.
  Clock::time_point NextChange() const { return noticeUntil_; }
  // Ends a notice's moment that is over; tells whether it did (the view
  // then has changed).
  bool Expire(Clock::time_point now);

 private:
  bool seen_ = false;
  unsigned row25Writes_ = 0;
  Clock::time_point noticeUntil_ = Clock::time_point::max();
};

}  // namespace tarvex
