// EPS ranks and timeliness (main-menu choice 9): the pass over every stock,
// the two prompts, refused entries and the save at the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/conversions.h"
#include "support/maintenance_bench.h"
#include "support/screen_picture.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;

// Types scripted keys through the EPS and timeliness entry and checks the waiting screen, the list
// in memory and the saved file. ListOf turns a table of stocks into the bytes of DATA1.LIS behind
// kUnsavedMark; a missing mark afterwards tells that a save took place. Scripts begin with "1",
// "9" and then answer two prompts for each stock, EPS first. Where the keys stop matters: short of
// the last answer they leave a prompt on the screen, after it the main menu and a saved list.
struct Stock {
  std::string name;
  float eps;
  float timeliness;
};

// A list of these stocks over one period, behind text a save drops.
std::string ListOf(const std::vector<Stock>& stocks) {
  return kUnsavedMark + ListBytes([&](StockList& sl) {
           sl.StockCount = static_cast<float>(stocks.size());
           sl.PeriodCount = 1;
           sl.PeriodDates[1] = 880620;
           for (std::size_t i = 0; i < stocks.size(); ++i) {
             // The list counts stocks from 1, the vector from 0: the first stock goes to index 1.
             sl.StockNames[i + 1] = stocks[i].name;
             sl.EpsRank[i + 1] = stocks[i].eps;
             sl.Timeliness[i + 1] = stocks[i].timeliness;
             sl.PriceTable[i + 1][1] = 10;
           }
         });
}

// BRAVO's zeros cannot be typed at either prompt, so they survive a save only if Enter keeps a
// value without checking it.
const std::vector<Stock> kThree = {
    {"ALPHA HOLDINGS", 45, 4}, {"BRAVO", 0, 0}, {"CHARLIE", 12.5f, 1}};
const std::vector<Stock> kOne = {{"ALPHA", 45, 4}};

std::string Spaces(int n) { return std::string(n, ' '); }

TEST(EpsAndTimeliness, ScreenAndPrompts) {
  Session s(PauseScreens::kKeep);
  s.WriteFile("DATA1.LIS", ListOf(kThree));
  EXPECT_FALSE(s.Run({"1", "9"}));
  EXPECT_EQ(s.Row(4), Spaces(22) + "PRESS <ENTER> TO KEEP SAME VALUE");
  EXPECT_EQ(s.At(9, 16).ch, 214);  // the standard window
  EXPECT_EQ(s.At(15, 65).ch, 189);
  // "ENTER EPS FOR " takes 14 columns from 19, so the 14 characters of the name stand in 33 to 46;
  // the old value follows from 48 and the answer begins at 57.
  EXPECT_EQ(s.Text(11, 19, 29), "ENTER EPS FOR ALPHA HOLDINGS:");
  EXPECT_EQ(s.Text(11, 48, 9), " 45 NEW: ");
  // The name dark on light, the rest light on dark.
  for (int c = 33; c <= 46; ++c) {
    EXPECT_EQ(s.At(11, c).fg, 0) << c;
    EXPECT_EQ(s.At(11, c).bg, 7) << c;
  }
  EXPECT_EQ(s.At(11, 32).bg, 0);
  EXPECT_EQ(s.At(11, 47).fg, 7);
  EXPECT_EQ(s.At(11, 47).bg, 0);
  EXPECT_EQ(s.rs->con.CursorRow(), 11);
  EXPECT_EQ(s.rs->con.CursorColumn(), 57);

  Session t(PauseScreens::kKeep);
  t.WriteFile("DATA1.LIS", ListOf(kThree));
  EXPECT_FALSE(t.Run({"1", "9", ENTER}));
  // The stored number 4 shows as the letter B; the numbers 1 to 5 stand for E to A.
  EXPECT_EQ(t.Text(12, 17, 34), Spaces(8) + "ENTER TIMELINESS: B  NEW: ");
  EXPECT_EQ(t.rs->con.CursorRow(), 12);
  EXPECT_EQ(t.rs->con.CursorColumn(), 51);

  // The next stock's prompts replace the longer ones of the first; a
  // timeliness never entered shows as nothing.
  Session u(PauseScreens::kKeep);
  u.WriteFile("DATA1.LIS", ListOf(kThree));
  EXPECT_FALSE(u.Run({"1", "9", "50", ENTER, "a", ENTER, ENTER}));
  // The text covers the whole interior, columns 17 to 64, so the 18 blanks at its end show that
  // the rest of the longer ALPHA HOLDINGS prompt is gone.
  EXPECT_EQ(u.Text(11, 17, 48), Spaces(2) + "ENTER EPS FOR BRAVO: 0 NEW: " + Spaces(18));
  EXPECT_EQ(u.Text(12, 17, 48), Spaces(8) + "ENTER TIMELINESS:   NEW: " + Spaces(15));
  EXPECT_EQ(u.At(11, 65).ch, 186) << "the window side is untouched";
}

TEST(EpsAndTimeliness, EpsEntries) {
  struct Case {
    std::string typed;
    bool accepted;
    float stored;
  };
  // Accepted are 1 to 99, compared without rounding, so 0.5 and 99.5 are refused while 45.5
  // passes. A leading number counts and what follows it is dropped ("12abc" is 12); an empty
  // answer keeps the old 45.
  const std::vector<Case> cases = {
      {"1", true, 1},
      {"99", true, 99},
      {"45.5", true, 45.5f},
      {"12abc", true, 12},
      {" 7", true, 7},
      {"", true, 45},
      {"0.5", false, 45},
      {"99.5", false, 45},
      {"abc", false, 45},
      {"0", false, 45},
      {"100", false, 45},
      {"-5", false, 45},
      {"0.0000000000000000001", false, 45},  // runs over the window's frame
  };
  for (const Case& k : cases) {
    SCOPED_TRACE("EPS [" + k.typed + "]");
    // A refused entry runs twice: here the keys stop right after it so that the screen can be
    // seen, below they go on with a good answer.
    if (!k.accepted) {
      // The refusal: "ENTER AGAIN", a beep and the same prompt with the old value.
      Session s(PauseScreens::kKeep);
      s.WriteFile("DATA1.LIS", ListOf(kOne));
      EXPECT_FALSE(s.Run({"1", "9", k.typed, ENTER}));
      EXPECT_EQ(s.backend.bells, 1);
      EXPECT_TRUE(ScreenShows(s, 9, 22, R"(
               ╓────────────────────────────────────────────────╖
               ║                                                ║
               ║  ENTER EPS FOR ALPHA: 45 NEW:                  ║
               ║                                                ║
               ║                                                ║
               ║                                                ║
               ╙────────────────────────────────────────────────╜






                                 ENTER AGAIN
)"));
      // The answer begins in column 48, so the 21 characters of the longest entry run to 68, past
      // the frame at 65; the refusal has to clear there too.
      EXPECT_EQ(s.Text(11, 66, 15), Spaces(15));
      EXPECT_EQ(s.rs->list.EpsRank[1], 45);
    }
    Session s(PauseScreens::kKeep);
    s.WriteFile("DATA1.LIS", ListOf(kOne));
    if (k.accepted) {
      EXPECT_FALSE(s.Run({"1", "9", k.typed, ENTER, ENTER}));
    } else {
      EXPECT_FALSE(s.Run({"1", "9", k.typed, ENTER, "30", ENTER, ENTER}));
    }
    EXPECT_TRUE(s.InMainMenu());
    const StockList back = Loaded(s.ReadFile("DATA1.LIS"));
    EXPECT_EQ(back.EpsRank[1], k.accepted ? k.stored : 30);
    EXPECT_EQ(back.Timeliness[1], 4);
    EXPECT_EQ(s.backend.bells, k.accepted ? 0 : 1);
  }
}

TEST(EpsAndTimeliness, EnterAgainStaysUntilTheTimelinessIsTyped) {
  // With one stock the timeliness answer would end the pass in the main menu; the second gives a
  // further prompt on which row 22 can be seen empty.
  const std::vector<Stock> two = {{"ALPHA", 45, 4}, {"BRAVO", 10, 2}};
  Session s(PauseScreens::kKeep);
  s.WriteFile("DATA1.LIS", ListOf(two));
  EXPECT_FALSE(s.Run({"1", "9", "0.5", ENTER, "50", ENTER}));
  EXPECT_EQ(s.Row(22), Spaces(33) + "ENTER AGAIN");

  Session t(PauseScreens::kKeep);
  t.WriteFile("DATA1.LIS", ListOf(two));
  EXPECT_FALSE(t.Run({"1", "9", "0.5", ENTER, "50", ENTER, ENTER}));
  EXPECT_EQ(t.Row(22), "");
  EXPECT_EQ(t.Text(11, 19, 26), "ENTER EPS FOR BRAVO: 10 NE");
}

TEST(EpsAndTimeliness, TimelinessEntries) {
  // Stored takes the first letter in either case, or keeps the old value on an empty answer.
  // Refused gives the notice and a beep, Number a beep alone. An answer that starts with a number
  // other than zero is a Number, even "2B" or "-1"; "0" is refused like a wrong letter.
  enum class Outcome { Stored, Refused, Number };
  struct Case {
    std::string typed;
    Outcome outcome;
    float stored;
  };
  const std::vector<Case> cases = {
      {"b", Outcome::Stored, 4},
      {"B", Outcome::Stored, 4},
      {"Bxyz", Outcome::Stored, 4},
      {"a", Outcome::Stored, 5},
      {"A", Outcome::Stored, 5},
      {"c", Outcome::Stored, 3},
      {"D", Outcome::Stored, 2},
      {"e", Outcome::Stored, 1},
      {"E", Outcome::Stored, 1},
      {"", Outcome::Stored, 4},
      {"F", Outcome::Refused, 4},
      {"f", Outcome::Refused, 4},
      {"z", Outcome::Refused, 4},
      {" B", Outcome::Refused, 4},
      {"0", Outcome::Refused, 4},
      {"@", Outcome::Refused, 4},
      {"5", Outcome::Number, 4},
      {"-1", Outcome::Number, 4},
      {"2B", Outcome::Number, 4},
      {"ZZZZZZZZZZZZZZZZZZ", Outcome::Refused, 4},
      {"123456789012345678", Outcome::Number, 4},  // both over the frame
  };
  for (const Case& k : cases) {
    SCOPED_TRACE("timeliness [" + k.typed + "]");
    if (k.outcome != Outcome::Stored) {
      Session s(PauseScreens::kKeep);
      s.WriteFile("DATA1.LIS", ListOf(kOne));
      EXPECT_FALSE(s.Run({"1", "9", ENTER, k.typed, ENTER}));
      EXPECT_EQ(s.backend.bells, 1);
      EXPECT_EQ(s.rs->list.Timeliness[1], 4);
      if (k.outcome == Outcome::Refused) {
        EXPECT_EQ(s.Row(22), Spaces(33) + "ENTER AGAIN");
        // The row is cleared and the prompt shows the old letter again.
        EXPECT_EQ(s.Text(12, 17, 48), Spaces(8) + "ENTER TIMELINESS: B  NEW: " + Spaces(14));
      } else {
        // A beep only; the answer is erased and the prompt written again.
        EXPECT_EQ(s.Row(22), "");
        EXPECT_EQ(s.Text(12, 17, 48), Spaces(8) + "ENTER TIMELINESS: B  NEW: " + Spaces(14));
      }
      // The answer is gone also where it ran over the window's frame.
      EXPECT_EQ(s.At(12, 65).ch, 186);
      // Typed from column 51, 18 characters reach column 68, across the frame at 65 and into the
      // three columns behind it.
      EXPECT_EQ(s.Text(12, 66, 15), Spaces(15));
      EXPECT_EQ(s.rs->con.CursorRow(), 12);
      EXPECT_EQ(s.rs->con.CursorColumn(), 51);
    }
    Session s(PauseScreens::kKeep);
    s.WriteFile("DATA1.LIS", ListOf(kOne));
    if (k.outcome == Outcome::Stored) {
      EXPECT_FALSE(s.Run({"1", "9", ENTER, k.typed, ENTER}));
    } else {
      EXPECT_FALSE(s.Run({"1", "9", ENTER, k.typed, ENTER, "c", ENTER}));
    }
    EXPECT_TRUE(s.InMainMenu());
    const StockList back = Loaded(s.ReadFile("DATA1.LIS"));
    EXPECT_EQ(back.Timeliness[1], k.outcome == Outcome::Stored ? k.stored : 3);
    EXPECT_EQ(back.EpsRank[1], 45);
  }
}

TEST(EpsAndTimeliness, EnterThroughoutChangesNothingButSaves) {
  Session s(PauseScreens::kKeep);
  s.WriteFile("DATA1.LIS", ListOf(kThree));
  // Two prompts for each of three stocks make six Enters; one fewer would stop at CHARLIE's
  // timeliness with the pass unfinished.
  EXPECT_FALSE(s.Run({"1", "9", ENTER, ENTER, ENTER, ENTER, ENTER, ENTER}));
  EXPECT_TRUE(s.InMainMenu());
  const std::string saved = s.ReadFile("DATA1.LIS");
  EXPECT_EQ(saved.find(kUnsavedMark), std::string::npos) << "saved";
  const StockList back = Loaded(saved);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(back.EpsRank[i], kThree[i - 1].eps);
    EXPECT_EQ(back.Timeliness[i], kThree[i - 1].timeliness);
  }
  EXPECT_EQ(s.backend.bells, 0);
}

TEST(EpsAndTimeliness, EveryStockInTurn) {
  Session s(PauseScreens::kKeep);
  s.WriteFile("DATA1.LIS", ListOf(kThree));
  // Each stock gets values of its own, so one stored under the wrong index would show.
  EXPECT_FALSE(s.Run(
      {"1", "9", "1", ENTER, "e", ENTER, "2", ENTER, "d", ENTER, "3.25", ENTER, "Cc", ENTER}));
  const StockList back = Loaded(s.ReadFile("DATA1.LIS"));
  EXPECT_EQ(back.EpsRank[1], 1);
  EXPECT_EQ(back.EpsRank[2], 2);
  EXPECT_EQ(back.EpsRank[3], 3.25f);
  EXPECT_EQ(back.Timeliness[1], 1);
  EXPECT_EQ(back.Timeliness[2], 2);
  EXPECT_EQ(back.Timeliness[3], 3);
}

TEST(EpsAndTimeliness, AListWithoutStocksIsSavedAtOnce) {
  Session s(PauseScreens::kKeep);
  s.WriteFile("DATA1.LIS", ListOf({}));
  // No Enter in the script: with a count of 0 no prompt comes up and the pass goes straight to the
  // save.
  EXPECT_FALSE(s.Run({"1", "9"}));
  EXPECT_TRUE(s.InMainMenu());
  EXPECT_EQ(s.ReadFile("DATA1.LIS").find(kUnsavedMark), std::string::npos);
  EXPECT_EQ(Loaded(s.ReadFile("DATA1.LIS")).StockCount, 0);
}

TEST(EpsAndTimeliness, AStoredTimelinessWithoutALetterIsAFailure) {
  // A file can hold any number; one that has no letter ends the entry in
  // the main menu instead of reading past the letter table.
  Session s(PauseScreens::kKeep);
  // 7 is beyond the five letters, so the failure comes once Enter has kept the EPS and the
  // timeliness prompt needs its letter.
  const std::string file = ListOf({{"ALPHA", 45, 7}});
  s.WriteFile("DATA1.LIS", file);
  EXPECT_FALSE(s.Run({"1", "9", ENTER}));
  EXPECT_TRUE(s.InMainMenu());
  // Equal byte for byte, kUnsavedMark included: the failed entry saved nothing.
  EXPECT_EQ(s.ReadFile("DATA1.LIS"), file);
}

}  // namespace
}  // namespace tarvex
