// The edit menu of main-menu choice 1: its screen and how an answer
// chooses a function or leads back to the main menu.
#include <gtest/gtest.h>

#include "support/maintenance_bench.h"
#include "support/sample_list.h"
#include "support/screen_picture.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;

std::string ThreeStocks() {
  return ListBytes([](StockList& sl) { FillRichList(sl, 3, 2); });
}

TEST(EditMenu, Screen) {
  Session s(PauseScreens::kKeep);
  s.WriteFile("DATA1.LIS", ThreeStocks());
  EXPECT_FALSE(s.Run({"1", "1"}));

  // The standard window, interior rows 10..14, columns 17..64, and
  // nothing of the main menu left.
  EXPECT_TRUE(ScreenShows(s, 1, 24, R"(
                                  EDIT MENU







               ╓────────────────────────────────────────────────╖
               ║             1)  ADD NEW STOCK NAME             ║
               ║             2)  DELETE STOCK                   ║
               ║             3)  EDIT STOCK NAME                ║
               ║             4)  EDIT DATES                     ║
               ║                                                ║
               ╙────────────────────────────────────────────────╜
                            ENTER DESIRED NUMBER:








)"));
  EXPECT_EQ(s.At(1, 35).fg, 14);
  EXPECT_EQ(s.At(1, 35).bg, 0);
  EXPECT_EQ(s.At(9, 16).ch, 214);  // double sides, single top
  EXPECT_EQ(s.At(15, 65).ch, 189);
  EXPECT_EQ(s.At(10, 30).fg, 7);
  EXPECT_EQ(s.rs->con.CursorRow(), 16);
  EXPECT_EQ(s.rs->con.CursorColumn(), 51);
}

TEST(EditMenu, AnswersChooseByRoundingOrGoBack) {
  struct Case {
    std::string answer;
    int row;           // where the chosen screen shows itself
    std::string text;  // what it shows there (empty: the main menu)
  };
  const std::vector<Case> cases = {
      {"1", 1, "Enter NAME - press <ENTER>"},
      {"1.4", 1, "Enter NAME - press <ENTER>"},
      {"2", 2, "STOCKS ON RECORD"},
      {"2.5", 2, "STOCKS ON RECORD"},  // halves go to the even neighbour
      {"3", 14, "ENTER # TO BE EDITED, PRESS <ENTER>."},
      {"3.5", 13, "Enter date to be corrected in MM/DD/YY format"},
      {"4", 13, "Enter date to be corrected in MM/DD/YY format"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE("answer " + k.answer);
    Session s(PauseScreens::kKeep);
    s.WriteFile("DATA1.LIS", ThreeStocks());
    EXPECT_FALSE(s.Run({"1", "1", k.answer, ENTER}));
    EXPECT_NE(s.Row(k.row).find(k.text), std::string::npos) << s.Row(k.row);
    EXPECT_FALSE(s.InMainMenu());
  }
  for (const std::string answer : {"", "0", "0.9", "4.1", "5", "-1", "X", "1E3"}) {
    SCOPED_TRACE("answer " + answer);
    Session s(PauseScreens::kKeep);
    s.WriteFile("DATA1.LIS", ThreeStocks());
    EXPECT_FALSE(s.Run({"1", "1", answer, ENTER}));
    EXPECT_TRUE(s.InMainMenu());
    EXPECT_EQ(s.backend.bells, 0);
  }
}

}  // namespace
}  // namespace tarvex
