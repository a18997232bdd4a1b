// The screen pictures themselves: a picture that differs fails and shows
// which rows differ; one of the wrong height fails too.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "support/screen_picture.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;

TEST(ScreenPicture, ComparesRowsAsShownAndMarksTheOnesThatDiffer) {
  Session s;
  s.rs->con.MoveCursor(2, 3);
  s.rs->con.PrintText("AB\xC9\xCD\xBB");  // box corners and a double line in CP437
  EXPECT_TRUE(ScreenShows(s, 1, 2, R"(

  AB╔═╗
)"));
  const ::testing::AssertionResult wrong = ScreenShows(s, 1, 2, R"(

  AB╔═╗ X
)");
  EXPECT_FALSE(wrong);
  EXPECT_NE(std::string(wrong.message()).find(">  2|  AB╔═╗ X"), std::string::npos)
      << wrong.message();
  EXPECT_NE(std::string(wrong.message()).find(">  2|  AB╔═╗\n"), std::string::npos)
      << wrong.message();
  EXPECT_EQ(std::string(wrong.message()).find(">  1|"), std::string::npos) << wrong.message();
  EXPECT_FALSE(ScreenShows(s, 1, 4, "\n\n  AB╔═╗\n"));
}

TEST(ScreenPicture, AScreenKeptAtAPauseIsComparedAsItWasThen) {
  Session s(PauseScreens::kKeep);
  s.Put(3, 5, "DELETED");
  s.backend.Present(s.rs->con.Screen());
  s.backend.Sleep(600);
  s.Put(3, 5, "       ");
  s.backend.Present(s.rs->con.Screen());
  s.backend.Sleep(1500);
  EXPECT_TRUE(ScreenShows(s.AtLastPause(600), 3, 3, R"(
    DELETED
)"));
  EXPECT_TRUE(ScreenShows(s.AtLastPause(1500), 3, 3, "\n\n"));
  EXPECT_FALSE(ScreenShows(s.AtLastPause(600), 3, 3, "\n\n"));
  EXPECT_THROW(s.AtLastPause(700), std::runtime_error);
  EXPECT_EQ(s.Pauses(), (std::vector<int>{600, 1500}));
}

}  // namespace
}  // namespace tarvex
