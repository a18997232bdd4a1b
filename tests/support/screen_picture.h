// Whole-screen snapshots: rows from..to of a session's screen (or of a
// screen kept at a pause) compared with a picture written as a raw string,
// one line per row:
//
//   EXPECT_TRUE(ScreenShows(s, 9, 15, R"(
//                  ╓────────────────────────────────────────────────╖
//                  ║                                                ║
//   ...)"));
//
// The picture's first line break (right after R"( ) and its last one are
// not rows. Cells are shown as the terminal shows them (box-drawing and
// block characters as their Unicode forms); trailing blanks of a row and
// of a picture line are not compared. A mismatch prints both pictures with
// the row numbers, and marks the rows that differ.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/session.h"

namespace tarvex::testing {

// Row r of the screen as UTF-8 text, trailing blanks removed.
std::string ShownRow(const ScreenModel& screen, int r);
std::string ShownRow(const Session& s, int r);

// The session's screen now, or another screen (one kept at a pause).
::testing::AssertionResult ScreenShows(const Session& s, int fromRow, int toRow,
                                       std::string_view picture);
::testing::AssertionResult ScreenShows(const ScreenModel& screen, int fromRow, int toRow,
                                       std::string_view picture);

}  // namespace tarvex::testing
