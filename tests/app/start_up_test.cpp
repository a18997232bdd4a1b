// Start-up, the stock-list selection, the main menu and the exit, as a user
// meets them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>

#include "support/screen_picture.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;

const std::string kPrompt = "ENTER CHOICE (<ESCAPE> TO EXIT): ";

TEST(StartUp, TitleThenFirstSelectionKeepsTheName) {
  Session s;
  s.backend.keepFrames = true;
  EXPECT_FALSE(s.Run());
  ASSERT_FALSE(s.backend.pauses.empty());
  EXPECT_EQ(s.backend.pauses.front(), 3000);
  // The title window grows in ten steps and holds the name line and banner.
  ASSERT_EQ(s.backend.frames.size(), 10u);
  const ScreenModel& title = s.backend.frames.back();
  EXPECT_EQ(title.At(7, 9).ch, 201);
  EXPECT_EQ(title.At(18, 72).ch, 188);

  // The first selection does not clear the screen: the name stays.
  EXPECT_EQ(s.Text(10, 35, 6), "TARVEX");
  EXPECT_EQ(s.At(10, 35).fg, 14);
  EXPECT_TRUE(ScreenShows(s, 16, 18, R"(
                    Press key F2 to print stock input list
                    YOU ARE PRESENTLY IN STOCK LIST #  0
                    WHICH STOCK LIST DO YOU WANT (1,2,OR 3)
)"));
  EXPECT_EQ(s.rs->con.CursorRow(), 18);
  EXPECT_EQ(s.rs->con.CursorColumn(), 61);
}

TEST(StartUp, KeysTypedDuringTheTitleKeepItsPauseAndAnswerTheSelection) {
  Session s;
  s.backend.typedDuringPauses = {{1200, ENTER}};
  s.Run();
  ASSERT_GE(s.backend.pauses.size(), 2u);
  EXPECT_EQ(s.backend.pauses[0], 3000);
  EXPECT_EQ(s.backend.pauses[1], 1800);
  EXPECT_EQ(s.Text(12, 23, 18), "[TARVEX MAIN MENU]");
}

TEST(StartUp, TitleScreenTexts) {
  Session s;
  s.backend.keepFrames = true;
  s.Run();
  // The last frame is the finished window; the texts follow it.
  ScreenModel shown = s.backend.frames.back();
  EXPECT_EQ(shown.At(9, 10).bg, 7);
  EXPECT_EQ(shown.At(9, 10).fg, 0);
}

TEST(ListSelection, WrongKeysAreEchoedAndErased) {
  Session s;
  s.Run({"4", "x"});
  EXPECT_EQ(s.Text(18, 61, 1), " ");
  EXPECT_EQ(s.rs->con.CursorColumn(), 61);
  EXPECT_TRUE(s.rs->con.Screen().cursorVisible);
  EXPECT_EQ(s.rs->list.CurrentList, 0);
}

TEST(ListSelection, EnterShowsTheMenuWithAnEmptyList) {
  Session s;
  s.Run({ENTER});
  EXPECT_EQ(s.rs->list.CurrentList, 0);
  EXPECT_EQ(s.Text(12, 23, 18), "[TARVEX MAIN MENU]");
  EXPECT_EQ(s.Text(24, 25, static_cast<int>(kPrompt.size())), kPrompt);
  EXPECT_EQ(s.At(24, 25).fg, 14);
  // The overview shows the bare numbers.
  EXPECT_TRUE(ScreenShows(s, 1, 1, R"(
     1                        11                       21
)"));
}

TEST(ListSelection, MissingFileGivesTheNoticeAndTheMenu) {
  Session s;
  s.Run({"2"});
  EXPECT_EQ(s.rs->list.CurrentList, 2);
  EXPECT_EQ(s.Text(12, 23, 18), "[TARVEX MAIN MENU]");
  EXPECT_GE(s.backend.bells, 1);
  EXPECT_NE(std::find(s.backend.pauses.begin(), s.backend.pauses.end(), 1500),
            s.backend.pauses.end());
}

TEST(MainMenu, LayoutOfTheTenLines) {
  Session s;
  s.Run({ENTER});
  const char* lines[] = {
      "0 - UPDATE MARKET INDICATORS",
      "1 - ADD,DELETE-EDIT MENU",
      "2 - UPDATE STOCK PRICES",
      "3 - GRAPH STOCK PERFORMANCE",
      "4 - HIGH - LOW - LAST",
      "5 - BUY/SELL ANALYSIS",
      "6 - SORT STOCKS",
      "7 - PRINT PRICE HISTORY",
      "8 - SWITCH/PRINT STOCK LIST",
      "9 - ENTER/UPDATE EPS & TIMELINESS",
  };
  for (int i = 0; i < 10; ++i) {
    const std::string line = lines[i];
    EXPECT_EQ(s.Text(13 + i, 25, static_cast<int>(line.size())), line);
    EXPECT_EQ(s.At(13 + i, 25).fg, 7);
  }
  EXPECT_EQ(s.At(12, 22).ch, 201);
  EXPECT_EQ(s.At(23, 60).ch, 188);
}

TEST(MainMenu, OtherKeysAndEnterAreNotEchoed) {
  const int promptEnd = 25 + static_cast<int>(kPrompt.size());
  for (const std::string& key : {std::string("q"), std::string(ENTER)}) {
    SCOPED_TRACE(key);
    Session s;
    s.Run({ENTER, key});
    EXPECT_EQ(s.Text(24, promptEnd, 1), " ");
    EXPECT_EQ(s.rs->con.CursorRow(), 24);
    EXPECT_EQ(s.rs->con.CursorColumn(), promptEnd);
    EXPECT_EQ(s.At(23, 22).ch, 200);  // the frame's bottom has not moved
  }
}

TEST(MainMenu, EscapeEndsTheProgramWithoutSaving) {
  Session s;
  EXPECT_TRUE(s.Run({ENTER, ESC}));
  EXPECT_FALSE(s.FileExists("DATA1.LIS"));
  EXPECT_EQ(s.Row(12), "");  // the screen is cleared
}

TEST(MainMenu, ChoiceEightReturnsToAClearedSelection) {
  Session s;
  s.Run({ENTER, "8"});
  // Cleared: the name on row 10 is gone.
  EXPECT_TRUE(ScreenShows(s, 10, 17, R"(






                    Press key F2 to print stock input list
                    YOU ARE PRESENTLY IN STOCK LIST #  0
)"));
}

TEST(MainMenu, TenThousandRoundTripsRunInConstantStack) {
  Session s;
  s.Keys({ENTER});
  for (int i = 0; i < 10000; ++i) s.Keys({"8", ENTER});
  s.Keys({ESC});
  // The deepest frame seen while the program looks for keys, over the first
  // two hundred keys (start-up and a hundred round trips) and over all the
  // others. Every round trip takes the same paths, so the later ones reach
  // no deeper (the stack grows down).
  const std::size_t keys = s.backend.KeysLeft();
  std::uintptr_t firstDeepest = UINTPTR_MAX;
  std::uintptr_t laterDeepest = UINTPTR_MAX;
  s.backend.typedBetweenSteps = [&]() -> std::optional<Key> {
    const auto frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    std::uintptr_t& deepest = keys - s.backend.KeysLeft() <= 200 ? firstDeepest : laterDeepest;
    deepest = std::min(deepest, frame);
    return std::nullopt;
  };
  EXPECT_TRUE(s.Run());
  ASSERT_NE(laterDeepest, UINTPTR_MAX);
  EXPECT_GE(laterDeepest, firstDeepest)
      << "the stack grew by " << firstDeepest - laterDeepest << " bytes";
}

TEST(EventKeys, F1AtTheMainMenuSendsAFormFeedAndTheMenuWaitsOn) {
  Session s;
  s.Run({ENTER, F1});
  EXPECT_EQ(s.Printer(), "\f\r\n");
  EXPECT_EQ(s.Text(25, 32, 14), "FORM FEED SENT");
  EXPECT_GE(s.backend.bells, 1);
  // Ending the line on row 25 scrolls rows 1..24 as on the PC console.
  EXPECT_EQ(s.Text(23, 25, static_cast<int>(kPrompt.size())), kPrompt);
  EXPECT_EQ(s.rs->con.CursorRow(), 24);
}

}  // namespace
}  // namespace tarvex
