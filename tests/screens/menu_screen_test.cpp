// The declarative menu screen: the standard window, its lines and the
// prompt, the reply read after the prompt and its column.
#include <gtest/gtest.h>

#include "screens/menu_screen.h"
#include "support/screen_picture.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;

const MenuScreen kTwoChoices{
    {{12, 28, "1) FIRST CHOICE"}, {13, 28, "2) SECOND CHOICE"}, {3, 5, "ABOVE THE WINDOW"}},
    {16, 30, "ENTER DESIRED NUMBER: "}};

TEST(MenuScreen, DrawsTheWindowItsLinesAndThePrompt) {
  Session s;
  s.Keys({"2", ENTER});
  EXPECT_EQ(AskMenuScreen(*s.rs, kTwoChoices), "2");
  EXPECT_TRUE(ScreenShows(s, 1, 17, R"(


    ABOVE THE WINDOW





               ╓────────────────────────────────────────────────╖
               ║                                                ║
               ║                                                ║
               ║           1) FIRST CHOICE                      ║
               ║           2) SECOND CHOICE                     ║
               ║                                                ║
               ╙────────────────────────────────────────────────╜
                             ENTER DESIRED NUMBER: 2

)"));
}

TEST(MenuScreen, GivesTheReplyColumn) {
  Session s;
  s.Keys({"12", ENTER});
  EXPECT_EQ(AskMenuScreen(*s.rs, kTwoChoices), "12");
  EXPECT_EQ(kTwoChoices.ReplyColumn(), 52);  // column 30 and the 22 characters of the prompt
  EXPECT_EQ(s.At(16, 52).ch, '1');
}

TEST(MenuScreen, WithoutAPromptReadsNothingAndLeavesTheCursorAfterTheLastLine) {
  Session s;
  const MenuScreen lines{{{4, 23, "PRESS <ENTER> TO KEEP SAME VALUE"}}, {}};
  DrawMenuScreen(*s.rs, lines);  // the script is empty: a read would end the test
  EXPECT_TRUE(ScreenShows(s, 3, 5, R"(

                      PRESS <ENTER> TO KEEP SAME VALUE

)"));
  EXPECT_EQ(s.rs->con.CursorRow(), 4);
  EXPECT_EQ(s.rs->con.CursorColumn(), 55);
  EXPECT_EQ(s.Text(16, 1, 80), std::string(80, ' '));
}

}  // namespace
}  // namespace tarvex
