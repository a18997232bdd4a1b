// Where a notice showed during its pause and what its place holds after
// it, for the notices that take another's place.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "console/screen_model.h"

namespace tarvex::testing {

struct NoticePlace {
  int row = 0;
  std::size_t column = 0;  // 0-based
  std::string after;       // the notice's cells on the screen after it
  std::string rowAbove;    // the row above it (the answer's) after it
};

inline NoticePlace FindNotice(const ScreenModel& during, const ScreenModel& after,
                              const std::string& notice) {
  for (int r = 1; r <= 25; ++r) {
    const std::size_t at = during.RowText(r).find(notice);
    if (at == std::string::npos) continue;
    return {r, at, after.RowText(r).substr(at, notice.size()), r > 1 ? after.RowText(r - 1) : ""};
  }
  ADD_FAILURE() << "no " << notice;
  return {};
}

}  // namespace tarvex::testing
