// The main menu as a whole screen: the stock overview above, the titled
// double window with the ten choices, the prompt on row 24.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/load_back.h"
#include "support/screen_picture.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;

// The script holds a single key, which loads list 1, so the session stops with the menu waiting
// and the screen can be read as it stands.
TEST(MainMenu, WholeScreenAfterAListIsLoaded) {
  Session s;
  s.WriteFile("DATA1.LIS", SavedListText(4, 2, 0));
  EXPECT_FALSE(s.Run({"1"}));
  // The picture covers rows 1 to 25: ten overview rows, a blank one, twelve for the window, the
  // prompt on row 24 and an empty last row. Overview row r holds slots r, r+10 and r+20, so row 4
  // shows 4, 14 and 24; slots past the four stocks show their number alone.
  EXPECT_TRUE(ScreenShows(s, 1, 25, R"(
     1 STOCK 1-AB             11                       21
     2 STOCK 2-AB             12                       22
     3 STOCK 3(N)             13                       23
     4 STOCK 4-AB             14                       24
     5                        15                       25
     6                        16                       26
     7                        17                       27
     8                        18                       28
     9                        19                       29
     10                       20                       30

                     ╔[TARVEX MAIN MENU]═══════════════════╗
                     ║  0 - UPDATE MARKET INDICATORS       ║
                     ║  1 - ADD,DELETE-EDIT MENU           ║
                     ║  2 - UPDATE STOCK PRICES            ║
                     ║  3 - GRAPH STOCK PERFORMANCE        ║
                     ║  4 - HIGH - LOW - LAST              ║
                     ║  5 - BUY/SELL ANALYSIS              ║
                     ║  6 - SORT STOCKS                    ║
                     ║  7 - PRINT PRICE HISTORY            ║
                     ║  8 - SWITCH/PRINT STOCK LIST        ║
                     ║  9 - ENTER/UPDATE EPS & TIMELINESS  ║
                     ╚═════════════════════════════════════╝
                        ENTER CHOICE (<ESCAPE> TO EXIT):

)"));
}

// ENTER and other refused keys leave the menu screen as first drawn, cell
// by cell, the cursor where the prompt left it.
TEST(MainMenu, RefusedKeysLeaveTheScreenAsItIs) {
  Session first;
  first.WriteFile("DATA1.LIS", SavedListText(4, 2, 0));
  EXPECT_FALSE(first.Run({"1"}));
  // A copy by value, taken before any refused key, is the reference for the second session, which
  // starts from the same file.
  const ScreenModel drawn = first.rs->con.Screen();

  Session s;
  s.WriteFile("DATA1.LIS", SavedListText(4, 2, 0));
  // Thirteen ENTERs with the first replaced by "1" leave twelve refused ones; the four keys added
  // next make sixteen, so a shift too small to notice after one key would add up.
  std::vector<std::string> keys(13, kKeyEnter);
  keys.front() = "1";
  keys.insert(keys.end(), {"x", " ", "?", kKeyEnter});
  // False here also shows that none of the refused keys ended the program.
  EXPECT_FALSE(s.Run(keys));
  const ScreenModel now = s.rs->con.Screen();
  // Comparing row by row names the row that differs; the check of all cells below only reports
  // that something does.
  for (int r = 1; r <= kRows; ++r) EXPECT_EQ(ShownRow(now, r), ShownRow(drawn, r)) << "row " << r;
  EXPECT_TRUE(now.cells == drawn.cells);
  EXPECT_EQ(now.row, drawn.row);
  EXPECT_EQ(now.column, drawn.column);
}

}  // namespace
}  // namespace tarvex
