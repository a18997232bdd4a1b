/*
 * Checks the stock overview, the timed notices and the yes/no question on a scripted session. The
 * tests place a cursor or a prompt, call one function and compare the screen, cursor, bells and
 * pauses. Sessions with kKeep store the screen at each pause, which shows a notice that may be
 * erased by the time the call returns. The notices differ in how they end: missing data throws to
 * the main menu, refused replies are erased for another try, and the data error stays on the
 * screen. TypeReply and AskConfirm prepare the prompt row for the calls that need one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/failure.h"
#include "run/control_transfers.h"
#include "screens/notices.h"
#include "screens/stock_overview.h"
#include "support/screen_picture.h"
#include "support/session.h"

namespace tarvex {
namespace {

using testing::ENTER;
using testing::PauseScreens;
using testing::ScreenShows;
using testing::Session;

// ---- stock overview ------------------------------------------------------

TEST(StockOverview, TwelveStocksShowNamesBesideOneToTwelveAndBareNumbersAfter) {
  Session s;
  RunState& rs = *s.rs;
  const std::vector<std::string> names = {"ALPHA", "BRAVO CORP", "CHARLIE", "DELTA",
                                          "ECHO",  "FOXTROT",    "GOLF",    "HOTEL",
                                          "INDIA", "JULIET",     "KILO",    "LIMA LONGNAME INC"};
  for (std::size_t i = 0; i < names.size(); ++i) rs.list.StockNames[i + 1] = names[i];
  rs.list.StockCount = 12;
  rs.con.MoveCursor(3, 1);

  ShowStockOverview(rs);

  EXPECT_TRUE(ScreenShows(s, 2, 13, R"(

     1 ALPHA                  11 KILO                  21
     2 BRAVO CORP             12 LIMA LONGNAME INC     22
     3 CHARLIE                13                       23
     4 DELTA                  14                       24
     5 ECHO                   15                       25
     6 FOXTROT                16                       26
     7 GOLF                   17                       27
     8 HOTEL                  18                       28
     9 INDIA                  19                       29
     10 JULIET                20                       30

)"));
  for (int i = 1; i <= 10; ++i) {
    SCOPED_TRACE("line " + std::to_string(i));
    const int row = i + 2;
    EXPECT_EQ(s.Text(row, 5, 1 + static_cast<int>(std::to_string(i).size()) + 1),
              " " + std::to_string(i) + " ");
    EXPECT_EQ(s.Text(row, 30, 4), " " + std::to_string(i + 10) + " ");
    EXPECT_EQ(s.Text(row, 55, 4), " " + std::to_string(i + 20) + " ");
  }
  EXPECT_EQ(rs.con.CursorRow(), 13);
  EXPECT_EQ(rs.con.CursorColumn(), 1);
}

// ---- notices that end in the main menu -----------------------------------

TEST(MissingDataNotices, ShowTheirLineThenLeaveForTheMainMenu) {
  const char* const kNoStocks = R"(
                               NO STOCKS IN LIST
)";
  const char* const kNoPrices = R"(
                               NO PRICES IN LIST
)";
  struct Case {
    std::string text;
    const char* shown;  // row 6 during the pause
    std::function<void(RunState&)> notice;
    // Both notices run with AllListsMode off and on and must behave the same in either.
    bool allListsMode;
  };
  const std::vector<Case> cases = {
      {"NO STOCKS IN LIST", kNoStocks, [](RunState& rs) { NoStocksNotice(rs); }, 0},
      {"NO PRICES IN LIST", kNoPrices, [](RunState& rs) { NoPricesNotice(rs); }, 0},
      {"NO STOCKS IN LIST", kNoStocks, [](RunState& rs) { NoStocksNotice(rs); }, 1},
      {"NO PRICES IN LIST", kNoPrices, [](RunState& rs) { NoPricesNotice(rs); }, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text + " in AllListsMode " + std::to_string(k.allListsMode));
    Session b(PauseScreens::kKeep);
    b.rs->list.AllListsMode = k.allListsMode;
    b.rs->con.MoveCursor(6, 1);
    // The exception is the notice's way out, thrown after the bell and the full pause, as the
    // counts below confirm. The line goes on the cursor's row, 6, and the cursor is left at the
    // start of row 7.
    EXPECT_THROW(k.notice(*b.rs), ToMainMenu);
    EXPECT_EQ(b.backend.bells, 1);
    EXPECT_EQ(b.backend.pauses, std::vector<int>{1500});
    ASSERT_EQ(b.backend.pauseScreens.size(), 1u);
    EXPECT_TRUE(ScreenShows(b.backend.pauseScreens[0], 6, 6, k.shown));
    EXPECT_EQ(b.rs->con.CursorRow(), 7);
    EXPECT_EQ(b.rs->con.CursorColumn(), 1);
  }
}

TEST(MissingDataNotices, KeyTypedDuringTheNoticeKeepsItShownForItsWholeLength) {
  Session b(PauseScreens::kKeep);
  // A key at 400 ends the first pause early, so the notice waits again for the remaining 1500 -
  // 400 = 1100. The second kept screen shows that the line is still there.
  b.backend.typedDuringPauses = {{400, "5"}};
  b.rs->con.MoveCursor(6, 1);
  EXPECT_THROW(NoPricesNotice(*b.rs), ToMainMenu);
  EXPECT_EQ(b.backend.pauses, (std::vector<int>{1500, 1100}));
  ASSERT_EQ(b.backend.pauseScreens.size(), 2u);
  EXPECT_TRUE(ScreenShows(b.backend.pauseScreens[1], 6, 6, R"(
                               NO PRICES IN LIST
)"));
}

// ---- notices that erase themselves and the reply --------------------------

// A prompt "RATIO " at row 10, column 20, with the reply typed from column 26.
constexpr int kRatioReplyColumn = 26;

// KEEP stands at column 60, outside the twenty columns erased from 26, so a notice that clears too
// much is caught. The ASSERT macros return only from this helper: they need a void function, and
// the calling test goes on after a failure here.
void TypeReply(Session& b, const std::string& reply) {
  b.Put(10, 60, "KEEP");
  b.rs->con.MoveCursor(10, 20);
  b.Keys({reply, ENTER});
  ASSERT_EQ(b.rs->con.ReadLine("RATIO "), reply);
  ASSERT_EQ(b.rs->con.CursorRow(), 11);
}

TEST(InvalidFormatNotice, ShowsBelowTheReplyThenErasesBothAndLeavesTheCursorHidden) {
  Session b(PauseScreens::kKeep);
  TypeReply(b, "3 FOR 2");
  InvalidFormatNotice(*b.rs, kRatioReplyColumn);

  EXPECT_EQ(b.backend.bells, 1);
  EXPECT_EQ(b.backend.pauses, std::vector<int>{1500});
  ASSERT_EQ(b.backend.pauseScreens.size(), 1u);
  const ScreenModel& shown = b.backend.pauseScreens[0];
  EXPECT_EQ(Session::Text(shown, 11, 34, 14), "INVALID FORMAT");
  EXPECT_EQ(Session::Text(shown, 10, 26, 7), "3 FOR 2");

  EXPECT_EQ(b.Text(11, 1, 80), std::string(80, ' '));
  // The six prompt characters stay and columns 26 to 45 are blank, which puts the cursor at 26 +
  // 20 = 46.
  EXPECT_EQ(b.Text(10, 20, 26), "RATIO " + std::string(20, ' '));
  EXPECT_EQ(b.Text(10, 60, 4), "KEEP");
  EXPECT_EQ(b.rs->con.CursorRow(), 10);
  EXPECT_EQ(b.rs->con.CursorColumn(), 46);
  EXPECT_FALSE(b.rs->con.Screen().cursorVisible);
}

TEST(InvalidDateNotice, ShowsBelowTheReplyThenErasesBothAndReturnsToColumnOne) {
  Session b(PauseScreens::kKeep);
  TypeReply(b, "4/31/88");
  InvalidDateNotice(*b.rs, kRatioReplyColumn);

  EXPECT_EQ(b.backend.bells, 1);
  EXPECT_EQ(b.backend.pauses, std::vector<int>{1500});
  ASSERT_EQ(b.backend.pauseScreens.size(), 1u);
  EXPECT_EQ(Session::Text(b.backend.pauseScreens[0], 11, 33, 12), "INVALID DATE");
  EXPECT_EQ(Session::Text(b.backend.pauseScreens[0], 10, 26, 7), "4/31/88");

  EXPECT_EQ(b.Text(11, 1, 80), std::string(80, ' '));
  EXPECT_EQ(b.Text(10, 20, 26), "RATIO " + std::string(20, ' '));
  EXPECT_EQ(b.Text(10, 60, 4), "KEEP");
  EXPECT_EQ(b.rs->con.CursorRow(), 10);
  // Unlike the format notice, this one ends in column 1 with the cursor visible, so the cursor is
  // not left behind the erased reply.
  EXPECT_EQ(b.rs->con.CursorColumn(), 1);
  EXPECT_TRUE(b.rs->con.Screen().cursorVisible);
}

TEST(BadSelectionNotice, ShowsWithoutBeepAndErasesTenColumnsOfTheReply) {
  Session b(PauseScreens::kKeep);
  b.rs->con.MoveCursor(15, 25);
  // Twelve characters, two more than the notice erases: columns 52 to 61 are cleared and the last
  // two digits stay from 62. The 27-character prompt from column 25 puts the reply at 52.
  b.Keys({"123456789012", ENTER});
  b.rs->con.ReadLine("SELECT STOCK TO BE EDITED: ");
  BadSelectionNotice(*b.rs, 52);

  EXPECT_EQ(b.backend.bells, 0);
  EXPECT_EQ(b.backend.pauses, std::vector<int>{1500});
  ASSERT_EQ(b.backend.pauseScreens.size(), 1u);
  EXPECT_EQ(Session::Text(b.backend.pauseScreens[0], 16, 30, 24), "   BAD SELECTION        ");
  EXPECT_EQ(Session::Text(b.backend.pauseScreens[0], 15, 52, 12), "123456789012");

  EXPECT_EQ(b.Text(16, 1, 80), std::string(80, ' '));
  EXPECT_EQ(b.Text(15, 25, 27), "SELECT STOCK TO BE EDITED: ");
  EXPECT_EQ(b.Text(15, 52, 12), std::string(10, ' ') + "12");
  EXPECT_EQ(b.rs->con.CursorRow(), 15);
  EXPECT_EQ(b.rs->con.CursorColumn(), 1);
  EXPECT_TRUE(b.rs->con.Screen().cursorVisible);
}

TEST(DataErrorNotice, ShowsOnRowEighteenAndReturns) {
  Session b(PauseScreens::kKeep);
  // A position away from row 18 shows that the notice picks its own row. Its text is still there
  // after the call, with the cursor below it.
  b.rs->con.MoveCursor(3, 5);
  DataErrorNotice(*b.rs);

  EXPECT_EQ(b.backend.bells, 1);
  EXPECT_EQ(b.backend.pauses, std::vector<int>{1000});
  ASSERT_EQ(b.backend.pauseScreens.size(), 1u);
  EXPECT_EQ(Session::Text(b.backend.pauseScreens[0], 18, 31, 21), "    DATA ERROR       ");
  EXPECT_EQ(b.Text(18, 31, 21), "    DATA ERROR       ");
  EXPECT_EQ(b.rs->con.CursorRow(), 19);
  EXPECT_EQ(b.rs->con.CursorColumn(), 1);
}

// ---- yes/no question -------------------------------------------------------

// "CONFIRM ALPHA (Y/N): " at row 10, column 25: the answer is echoed at 46.
void AskConfirm(Session& b, bool& yes) {
  b.Put(10, 25, "CONFIRM ALPHA (Y/N): ");
  // Put leaves the cursor behind its text, 25 + 21 = 46, and AskYesNo reads from there. The answer
  // goes back through a reference because ASSERT_EQ needs a function returning void.
  ASSERT_EQ(b.rs->con.CursorColumn(), 46);
  yes = AskYesNo(*b.rs);
}

TEST(AskYesNo, AcceptsTheFourLettersAtOnce) {
  for (const std::string key : {"Y", "y", "N", "n"}) {
    SCOPED_TRACE(key);
    Session b(PauseScreens::kKeep);
    // No ENTER follows: the one key decides.
    b.Keys({key});
    bool yes = false;
    AskConfirm(b, yes);
    EXPECT_EQ(yes, key == "Y" || key == "y");
    EXPECT_EQ(b.Text(10, 46, 1), key);
    EXPECT_TRUE(b.backend.pauses.empty());
    EXPECT_EQ(b.rs->con.CursorRow(), 10);
    EXPECT_EQ(b.rs->con.CursorColumn(), 47);
  }
}

TEST(AskYesNo, OtherKeyIsEchoedAnsweredAtColumn35AndBothErased) {
  Session b(PauseScreens::kKeep);
  b.Keys({"q", "n"});
  // Starts as the opposite of the expected answer, so the result must come from the call.
  bool yes = true;
  AskConfirm(b, yes);

  ASSERT_EQ(b.backend.pauseScreens.size(), 1u);
  const ScreenModel& shown = b.backend.pauseScreens[0];
  EXPECT_EQ(Session::Text(shown, 10, 46, 1), "q");
  EXPECT_EQ(Session::Text(shown, 11, 35, 13), "Y OR N PLEASE");
  EXPECT_FALSE(shown.cursorVisible);
  EXPECT_EQ(b.backend.pauses, std::vector<int>{1000});
  EXPECT_EQ(b.backend.bells, 0);

  EXPECT_FALSE(yes);
  EXPECT_EQ(b.Text(10, 25, 23), "CONFIRM ALPHA (Y/N): n ");
  EXPECT_EQ(b.Text(11, 1, 80), std::string(80, ' '));
  EXPECT_EQ(b.rs->con.CursorRow(), 10);
  EXPECT_EQ(b.rs->con.CursorColumn(), 47);
  EXPECT_TRUE(b.rs->con.Screen().cursorVisible);
}

// ENTER leaves the answer cell blank but is refused with the same notice as 7. Two bad keys give
// two pauses of 1000, and the Y then takes the cell that 7 had.
TEST(AskYesNo, EnterIsNotEchoedButRefusedAndEveryBadKeyPausesAgain) {
  Session b(PauseScreens::kKeep);
  b.Keys({ENTER, "7", "Y"});
  bool yes = false;
  AskConfirm(b, yes);

  ASSERT_EQ(b.backend.pauseScreens.size(), 2u);
  EXPECT_EQ(Session::Text(b.backend.pauseScreens[0], 10, 46, 1), " ");
  EXPECT_EQ(Session::Text(b.backend.pauseScreens[0], 11, 35, 13), "Y OR N PLEASE");
  EXPECT_EQ(Session::Text(b.backend.pauseScreens[1], 10, 46, 1), "7");
  EXPECT_EQ(b.backend.pauses, (std::vector<int>{1000, 1000}));
  EXPECT_TRUE(yes);
  EXPECT_EQ(b.Text(10, 46, 2), "Y ");
}

TEST(AskYesNo, KeyWithoutACharacterLeavesNothingBehind) {
  Session b(PauseScreens::kKeep);
  // The length is given because the text begins with a zero byte, at which a plain C string would
  // end. Both bytes form one key.
  b.Keys({std::string("\0H", 2), "N"});  // cursor up
  bool yes = true;
  AskConfirm(b, yes);
  EXPECT_FALSE(yes);
  EXPECT_EQ(b.Text(10, 46, 3), "N  ");
}

}  // namespace
}  // namespace tarvex
