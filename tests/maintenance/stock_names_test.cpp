// Adding, deleting and renaming stocks through the edit menu, as a user
// meets them, and the list file each function saves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/conversions.h"
#include "maintenance/stock_names.h"
#include "run/control_transfers.h"
#include "support/maintenance_bench.h"
#include "support/screen_picture.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;

// A list file of stocks with these names over `periods` periods: stock s
// has price 10*s + p in period p, EPS rank 11*s and timeliness 1 + (s-1)%5.
// It starts with text a save drops.
std::string ListOf(const std::vector<std::string>& names, int periods = 3) {
  // The numbers tell which stock and period they came from, so a value that moved to another slot
  // can be recognised: stock 3 has price 32 in period 2, EPS rank 33 and timeliness 3. Timeliness
  // starts again at 1 with stock 6.
  return kUnsavedMark + ListBytes([&](StockList& sl) {
           sl.StockCount = static_cast<float>(names.size());
           sl.PeriodCount = static_cast<float>(periods);
           for (int p = 1; p <= periods; ++p) sl.PeriodDates[p] = static_cast<float>(880600 + p);
           for (std::size_t i = 0; i < names.size(); ++i) {
             // Slots count from 1 and the vector from 0; the price, rank and timeliness formulas
             // use the slot number.
             const int s = static_cast<int>(i) + 1;
             sl.StockNames[s] = names[i];
             for (int p = 1; p <= periods; ++p)
               sl.PriceTable[s][p] = static_cast<float>(10 * s + p);
             sl.EpsRank[s] = static_cast<float>(11 * s);
             sl.Timeliness[s] = static_cast<float>(1 + (s - 1) % 5);
           }
         });
}

// Gives "N1" to "Nn", all different, so that a list can be filled to a chosen length without
// running into the duplicate check.
std::vector<std::string> Numbered(int n) {
  std::vector<std::string> names;
  for (int i = 1; i <= n; ++i) names.push_back("N" + std::to_string(i));
  return names;
}

// Stock s is kFour[s - 1]; the deletion tests use this to work out which name belongs in which
// slot.
const std::vector<std::string> kFour = {"ALPHA", "BRAVO", "CHARLIE", "DELTA"};

// ---- adding -----------------------------------------------------------------

TEST(AddNames, InstructionsAndTheFirstPrompt) {
  // Three stocks are on file, so the first number asked for is 4.
  Session s(PauseScreens::kKeep);
  s.WriteFile("DATA1.LIS", ListOf({"ALPHA", "BRAVO", "CHARLIE"}));
  EXPECT_FALSE(s.Run({"1", "1", "1", ENTER}));
  EXPECT_TRUE(ScreenShows(s, 1, 7, R"(
                          Enter NAME - press <ENTER>
                        Enter <-> to correct last entry
                       Press <ENTER> only to end entries

                     ENTER NAMES IN THE FOLLOWING FORMAT:
                   [ ChipsTec-CHPS(O) ]-- 17 CHARACTERS MAX
                          STOCK #  4 :
)"));
  EXPECT_EQ(s.rs->con.CursorRow(), 7);
  // 26 blanks and the 12 characters of the prompt end in column 38; two blanks follow and the name
  // starts in column 41. A two-digit number moves it to column 42, as the scrolling tests show.
  EXPECT_EQ(s.rs->con.CursorColumn(), 41);
  EXPECT_TRUE(s.rs->con.Screen().cursorVisible);
}

TEST(AddNames, NamesGoAfterTheListAndEnterSaves) {
  Session s(PauseScreens::kKeep);
  s.WriteFile("DATA1.LIS", ListOf({"ALPHA", "BRAVO", "CHARLIE"}));
  // Item 1 of the edit menu opens the add screen. Each name is closed by ENTER, and the last
  // ENTER, an empty answer, ends the run and saves.
  EXPECT_FALSE(s.Run({"1", "1", "1", ENTER, "ECHO", ENTER, "FOXTROT", ENTER, ENTER}));
  EXPECT_TRUE(s.InMainMenu());

  // The checks use the list read back from the file, not the one in memory, so they cover the save
  // as well.
  const StockList back = Loaded(s.ReadFile("DATA1.LIS"));
  EXPECT_EQ(back.StockCount, 5);
  EXPECT_EQ(back.PeriodCount, 3);
  EXPECT_EQ(back.StockNames[3], "CHARLIE");
  EXPECT_EQ(back.StockNames[4], "ECHO");
  EXPECT_EQ(back.StockNames[5], "FOXTROT");
  // The empty answer that ended the run must not count as a stock.
  EXPECT_EQ(back.StockNames[6], "");
  EXPECT_EQ(back.PriceTable[3][2], 32);
  // New stocks start with price 0 in the three periods already on file.
  for (int p = 1; p <= 3; ++p) {
    EXPECT_EQ(back.PriceTable[4][p], 0);
    EXPECT_EQ(back.PriceTable[5][p], 0);
  }
  // Adding leaves EPS ranks and timeliness as they are.
  EXPECT_EQ(back.EpsRank[3], 33);
  EXPECT_EQ(back.EpsRank[4], 0);
}

TEST(AddNames, AnAcceptedNameClearsTheSlotsPrices) {
  Session s(PauseScreens::kKeep);
  // Fills the list in memory and calls the function directly, because a leftover price behind the
  // last stock is needed here. CurrentList is 1 since the save is read back from DATA1.LIS below.
  StockList& sl = s.rs->list;
  sl.CurrentList = 1;
  sl.StockCount = 1;
  sl.PeriodCount = 2;
  sl.StockNames[1] = "ALPHA";
  sl.PriceTable[2][1] = 7;  // left behind in the slot the new name takes
  sl.PriceTable[2][2] = 8;
  s.Keys({"BRAVO", ENTER, ENTER});
  // The function does not return after its save: it throws ToMainMenu. Without the menu around it,
  // the test has to take the exception itself.
  EXPECT_THROW(AddStockNames(*s.rs), ToMainMenu);
  const StockList back = Loaded(s.ReadFile("DATA1.LIS"));
  EXPECT_EQ(back.StockCount, 2);
  EXPECT_EQ(back.StockNames[2], "BRAVO");
  // Were the slot not cleared, BRAVO would show the leftover 7 and 8 as its own prices.
  EXPECT_EQ(back.PriceTable[2][1], 0);
  EXPECT_EQ(back.PriceTable[2][2], 0);
}

TEST(AddNames, IntoAnEmptyList) {
  Session s(PauseScreens::kKeep);
  // With no stocks the numbering starts at 1, and the first name must go into slot 1.
  s.WriteFile("DATA1.LIS", ListOf({}));
  EXPECT_FALSE(s.Run({"1", "1", "1", ENTER, "FIRST", ENTER, ENTER}));
  const StockList back = Loaded(s.ReadFile("DATA1.LIS"));
  EXPECT_EQ(back.StockCount, 1);
  EXPECT_EQ(back.StockNames[1], "FIRST");
}

TEST(AddNames, RefusedNamesAskTheSameNumberAgain) {
  struct Case {
    std::string name;
    const char* shown;  // rows 7..8 during the pause
  };
  // The list holds a name longer than 17 characters, as only editing gives.
  const std::vector<std::string> list = {"ALPHA", "A VERY LONG NAME XYZ"};
  // "EIGHTEEN CHARS 18X" is one character over the limit. " ALPHA" is refused for its leading
  // blank, not as a duplicate of ALPHA, and names of blanks alone get their own message although
  // they also begin with one.
  const std::vector<Case> cases = {
      {"ALPHA", R"(
                          STOCK #  3 :  ALPHA
                          NAME ALREADY IN LIST
)"},
      // The duplicate wins over the length.
      {"A VERY LONG NAME XYZ", R"(
                          STOCK #  3 :  A VERY LONG NAME XYZ
                          NAME ALREADY IN LIST
)"},
      {"EIGHTEEN CHARS 18X", R"(
                          STOCK #  3 :  EIGHTEEN CHARS 18X
                          NAME TOO LONG
)"},
      {"ALPHA, INC", R"(
                          STOCK #  3 :  ALPHA, INC
                          NO COMMAS OR QUOTES
)"},
      {"ALPHA,", R"(
                          STOCK #  3 :  ALPHA,
                          NO COMMAS OR QUOTES
)"},
      {"\"Q\" CORP", R"(
                          STOCK #  3 :  "Q" CORP
                          NO COMMAS OR QUOTES
)"},
      {"ALPHA \"B\"", R"(
                          STOCK #  3 :  ALPHA "B"
                          NO COMMAS OR QUOTES
)"},
      {" ALPHA", R"(
                          STOCK #  3 :   ALPHA
                          NO LEADING BLANKS
)"},
      {" BETA", R"(
                          STOCK #  3 :   BETA
                          NO LEADING BLANKS
)"},
      {"   ", R"(
                          STOCK #  3 :
                          NAME IS ONLY BLANKS
)"},
      {" ", R"(
                          STOCK #  3 :
                          NAME IS ONLY BLANKS
)"},
  };
  // Three sessions for each name: the first stops after the refusal to look at the screen, the
  // second goes on with a good name, and the third also ends the run to look at the saved file.
  for (const Case& k : cases) {
    SCOPED_TRACE("name [" + k.name + "]");
    {
      Session s(PauseScreens::kKeep);
      s.WriteFile("DATA1.LIS", ListOf(list));
      EXPECT_FALSE(s.Run({"1", "1", "1", ENTER, k.name, ENTER}));
      // The message below the answer for the pause, no beep.
      ASSERT_EQ(s.Pauses(), std::vector<int>{1500});
      EXPECT_TRUE(ScreenShows(s.AtLastPause(1500), 7, 8, k.shown));
      EXPECT_EQ(s.backend.bells, 0);
      // Then both are gone and the prompt waits in its old place.
      EXPECT_TRUE(ScreenShows(s, 7, 8, R"(
                          STOCK #  3 :

)"));
      // The prompt comes back on row 7 instead of moving to row 8, so a refusal uses up no row.
      EXPECT_EQ(s.rs->con.CursorRow(), 7);
      EXPECT_EQ(s.rs->con.CursorColumn(), 41);
    }
    {
      Session s(PauseScreens::kKeep);
      s.WriteFile("DATA1.LIS", ListOf(list));
      // GOOD must take number 3 on the row of the refused name, with number 4 asked for below it.
      EXPECT_FALSE(s.Run({"1", "1", "1", ENTER, k.name, ENTER, "GOOD", ENTER}));
      EXPECT_TRUE(ScreenShows(s, 7, 8, R"(
                          STOCK #  3 :  GOOD
                          STOCK #  4 :
)"));
    }
    {
      Session s(PauseScreens::kKeep);
      s.WriteFile("DATA1.LIS", ListOf(list));
      EXPECT_FALSE(s.Run({"1", "1", "1", ENTER, k.name, ENTER, "GOOD", ENTER, ENTER}));
      const StockList back = Loaded(s.ReadFile("DATA1.LIS"));
      // Two stocks and GOOD: the refused name was neither counted nor stored.
      EXPECT_EQ(back.StockCount, 3);
      EXPECT_EQ(back.StockNames[3], "GOOD");
      EXPECT_EQ(back.StockNames[4], "");
    }
  }
}

TEST(AddNames, NamesThatDifferInAnyCharacterAreAcceptedAndKeptExactly) {
  struct Case {
    std::string name;
    bool ticker;  // without one, the passing notice is the only pause
  };
  // The edges of the rules: a trailing blank or another case makes a different name, 17 characters
  // still fit, and "-A" and "--" are names because stepping back takes a lone "-". The bytes above
  // 127 must come back from the file as they went in.
  const Case cases[] = {
      {"alpha", true}, {"ALPHA ", true}, {"Alpha", true},       {"SEVENTEEN CHARS17", false},
      {"-A", true},    {"--", true},     {"ALPHA  X  ", false}, {"\x8e\x99 CORP", false}};
  for (const auto& [name, ticker] : cases) {
    SCOPED_TRACE("name [" + name + "]");
    Session s(PauseScreens::kKeep);
    s.WriteFile("DATA1.LIS", ListOf({"ALPHA"}));
    EXPECT_FALSE(s.Run({"1", "1", "1", ENTER, name, ENTER, ENTER}));
    // A refusal pauses 1500 too, so for names without a ticker this line alone does not prove
    // acceptance; the count and the name read back below do.
    EXPECT_EQ(s.Pauses(), ticker ? std::vector<int>{} : std::vector<int>{1500}) << "no refusal";
    const StockList back = Loaded(s.ReadFile("DATA1.LIS"));
    EXPECT_EQ(back.StockCount, 2);
    EXPECT_EQ(back.StockNames[1], "ALPHA");
    EXPECT_EQ(back.StockNames[2], name);
  }
}

TEST(AddNames, TheThirtiethNameSavesByItself) {
  Session s(PauseScreens::kKeep);
  // With 28 stocks, the two names typed take slots 29 and 30.
  s.WriteFile("DATA1.LIS", ListOf(Numbered(28)));
  // There is no empty answer at the end of the keys: the ENTER that closes name 30 is enough to
  // save and go to the main menu.
  EXPECT_FALSE(s.Run({"1", "1", "1", ENTER, "LAST BUT ONE", ENTER, "LAST", ENTER}));
  EXPECT_TRUE(s.InMainMenu());
  const StockList back = Loaded(s.ReadFile("DATA1.LIS"));
  EXPECT_EQ(back.StockCount, 30);
  EXPECT_EQ(back.StockNames[28], "N28");
  EXPECT_EQ(back.StockNames[29], "LAST BUT ONE");
  EXPECT_EQ(back.StockNames[30], "LAST");
}

TEST(AddNames, With29StocksTheFirstNameIsTheLast) {
  // The run's first entry is number 30: "-" there asks 30 again (stock 29
  // stays), and the name typed then saves the list at once.
  Session s(PauseScreens::kKeep);
  // The list has one free slot, so the first prompt is also the last. This puts the step back and
  // the automatic save on the same number.
  s.WriteFile("DATA1.LIS", ListOf(Numbered(29)));
  EXPECT_FALSE(s.Run({"1", "1", "1", ENTER, "-", ENTER, "LAST", ENTER}));
  EXPECT_TRUE(s.InMainMenu());
  const StockList back = Loaded(s.ReadFile("DATA1.LIS"));
  EXPECT_EQ(back.StockCount, 30);
  EXPECT_EQ(back.StockNames[29], "N29");
  // 10 * 29 + 2: had "-" stepped back into stock 29, its name or prices would have been lost.
  EXPECT_EQ(back.PriceTable[29][2], 292);
  EXPECT_EQ(back.StockNames[30], "LAST");
}

TEST(AddNames, AFullListShowsTheNoticeAndSavesNothing) {
  Session s(PauseScreens::kKeep);
  // Kept so that the file can be compared byte for byte afterwards; the mark in front would be
  // gone after a save.
  const std::string file = ListOf(Numbered(30));
  s.WriteFile("DATA1.LIS", file);
  EXPECT_FALSE(s.Run({"1", "1", "1", ENTER}));
  EXPECT_TRUE(ScreenShows(s, 1, 3, R"(

                             STOCK LIST IS FULL.
                        PRESS ANY KEY TO RETURN TO MENU.
)"));
  // The notice waits for a key, so with no more input the menu has not been reached yet.
  EXPECT_FALSE(s.InMainMenu());

  Session t(PauseScreens::kKeep);
  t.WriteFile("DATA1.LIS", file);
  // "x" stands for an arbitrary key: the notice takes it without ENTER.
  EXPECT_FALSE(t.Run({"1", "1", "1", ENTER, "x"}));
  EXPECT_TRUE(t.InMainMenu());
  EXPECT_EQ(t.ReadFile("DATA1.LIS"), file);
}

TEST(AddNames, MinusStepsBackToTheRunsLastName) {
  struct Case {
    // Each answer and each ENTER is an element of its own, so leaving out the last element stops
    // the run at its last prompt.
    std::vector<std::string> keys;   // after opening the add screen
    int lastRow;                     // of the prompts shown from row 7
    const char* shown;               // rows 7..lastRow at the last prompt
    std::vector<std::string> names;  // slots 4.. of the saved list
  };
  // The trailing "" in each list of names stands for the slot after the last saved stock, which
  // must be empty. In the second case "-" at number 6 returns to 5, and the empty answer there
  // drops GOLF: the saved list ends with ECHO in slot 4.
  const std::vector<Case> cases = {
      // The name typed after "-" replaces the earlier one.
      {{"ECHO", ENTER, "-", ENTER, "FOX", ENTER, ENTER},
       10,
       R"(
                          STOCK #  4 :  ECHO
                          STOCK #  5 :  -
                          STOCK #  4 :  FOX
                          STOCK #  5 :
)",
       {"FOX", ""}},
      // An empty answer after "-" ends the run without that name.
      {{"ECHO", ENTER, "GOLF", ENTER, "-", ENTER, ENTER},
       10,
       R"(
                          STOCK #  4 :  ECHO
                          STOCK #  5 :  GOLF
                          STOCK #  6 :  -
                          STOCK #  5 :
)",
       {"ECHO", ""}},
      // Never back before the run's first entry: the same number again.
      {{"-", ENTER, "ECHO", ENTER, ENTER},
       9,
       R"(
                          STOCK #  4 :  -
                          STOCK #  4 :  ECHO
                          STOCK #  5 :
)",
       {"ECHO", ""}},
      {{"ECHO", ENTER, "-", ENTER, "-", ENTER, "X", ENTER, ENTER},
       11,
       R"(
                          STOCK #  4 :  ECHO
                          STOCK #  5 :  -
                          STOCK #  4 :  -
                          STOCK #  4 :  X
                          STOCK #  5 :
)",
       {"X", ""}},
      {{"-", ENTER, ENTER},
       8,
       R"(
                          STOCK #  4 :  -
                          STOCK #  4 :
)",
       {""}},
  };
  for (std::size_t c = 0; c < cases.size(); ++c) {
    const Case& k = cases[c];
    SCOPED_TRACE("case " + std::to_string(c + 1));
    // This session gets all the keys and is run at the end for its saved file. Its screen is no
    // use for the prompts, since the main menu has replaced them by then.
    Session s(PauseScreens::kKeep);
    s.WriteFile("DATA1.LIS", ListOf({"ALPHA", "BRAVO", "CHARLIE"}));
    s.Keys({"1", "1", "1", ENTER});
    for (const std::string& key : k.keys) s.Keys({key});
    // Stop at the last prompt to see the rows, then save.
    std::vector<std::string> shown;
    {
      Session t(PauseScreens::kKeep);
      t.WriteFile("DATA1.LIS", ListOf({"ALPHA", "BRAVO", "CHARLIE"}));
      t.Keys({"1", "1", "1", ENTER});
      // Stops one key short, leaving out the final ENTER that would save and leave the add screen.
      for (std::size_t i = 0; i + 1 < k.keys.size(); ++i) t.Keys({k.keys[i]});
      EXPECT_FALSE(t.Run({}));
      EXPECT_TRUE(ScreenShows(t, 7, k.lastRow, k.shown));
    }
    EXPECT_FALSE(s.Run({}));
    EXPECT_TRUE(s.InMainMenu());
    const StockList back = Loaded(s.ReadFile("DATA1.LIS"));
    // Three stocks from the file plus the new names, less one for the "" at the end: {"FOX", ""}
    // gives 3 + 2 - 1 = 4.
    EXPECT_EQ(back.StockCount, 3 + static_cast<int>(k.names.size()) - 1);
    EXPECT_EQ(back.StockNames[3], "CHARLIE");
    // An accepted name clears the prices of its slot, so stepping back too far would show here as
    // a lost 31.
    EXPECT_EQ(back.PriceTable[3][1], 31) << "the stock before the run keeps its prices";
    for (std::size_t i = 0; i < k.names.size(); ++i) {
      // Also checks the slot behind the last name, where a name that was stepped over must not
      // remain.
      EXPECT_EQ(back.StockNames[4 + i], k.names[i]) << "slot " << 4 + i;
    }
  }
}

TEST(AddNames, ARefusalAfterTheScreenScrolledBlanksTheRightCells) {
  // Seventeen names fill rows 7..23; the eighteenth prompt is on row 24 and
  // its answer scrolls the screen by one row.
  auto keys = [](Session& s) {
    // Shared by both sessions: one stops after the refusal, the other goes on with another name.
    s.Keys({"1", "1", "1", ENTER});
    for (int i = 1; i <= 17; ++i) s.Keys({"N" + std::to_string(i), ENTER});
    // A duplicate of the fifth name, typed at number 18. The scroll moves its prompt from row 24
    // to row 23, and the message takes row 24.
    s.Keys({"N5", ENTER});
  };
  Session s(PauseScreens::kKeep);
  s.WriteFile("DATA1.LIS", ListOf({}));
  keys(s);
  // Run adds no keys of its own here; it works through those queued by the lambda.
  EXPECT_FALSE(s.Run({}));
  EXPECT_TRUE(ScreenShows(s.AtLastPause(1500), 22, 24, R"(
                          STOCK #  17 :  N17
                          STOCK #  18 :  N5
                          NAME ALREADY IN LIST
)"));
  EXPECT_TRUE(ScreenShows(s, 22, 24, R"(
                          STOCK #  17 :  N17
                          STOCK #  18 :

)"));
  // Row 23 is where the prompt stands after the scroll; going back to row 24, where the name was
  // typed, would blank the wrong cells. The number has two digits, hence column 42 instead of 41.
  EXPECT_EQ(s.rs->con.CursorRow(), 23);
  EXPECT_EQ(s.rs->con.CursorColumn(), 42);

  Session t(PauseScreens::kKeep);
  t.WriteFile("DATA1.LIS", ListOf({}));
  keys(t);
  // These keys follow the queued ones, so N18 answers the prompt that came back after the refusal.
  EXPECT_FALSE(t.Run({"N18", ENTER, ENTER}));
  const StockList back = Loaded(t.ReadFile("DATA1.LIS"));
  // The refused N5 has not used up a number: seventeen names and N18.
  EXPECT_EQ(back.StockCount, 18);
  EXPECT_EQ(back.StockNames[18], "N18");
}

TEST(AddNames, ALongRefusedNameIsErasedOverEveryRowItTook) {
  // Columns 41 to 80 take 40 characters and row 8 the other 20. The message therefore moves to row
  // 9, and three rows have to be blank afterwards.
  const std::string name(60, 'X');  // from column 41 it wraps onto row 8
  Session s(PauseScreens::kKeep);
  s.WriteFile("DATA1.LIS", ListOf({"ALPHA", "BRAVO", "CHARLIE"}));
  EXPECT_FALSE(s.Run({"1", "1", "1", ENTER, name, ENTER}));
  EXPECT_TRUE(ScreenShows(s.AtLastPause(1500), 7, 9, R"(
                          STOCK #  4 :  XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX
XXXXXXXXXXXXXXXXXXXX
                          NAME TOO LONG
)"));
  EXPECT_TRUE(ScreenShows(s, 7, 9, R"(
                          STOCK #  4 :


)"));
  // Back on the row where the answer began, not on the one where it ended.
  EXPECT_EQ(s.rs->con.CursorRow(), 7);
}

// A name that gives no ticker is kept; row 24 says so in yellow, with a
// beep, for the pause of a notice, and is blank again after it, the cursor
// back where the next prompt goes.
TEST(AddNames, ANameWithoutATickerIsKeptWithAPassingNoticeOnRow24) {
  // 54 characters long, so it fits on one row with 26 blanks after it.
  const std::string notice = "NO TICKER IN THIS NAME - PRICE FILES WILL NOT BE FOUND";
  // "Apple Inc" gives no ticker while "AAPL" in the second loop does. Each name is run twice: once
  // to see the notice and the next prompt, once to the end for the file.
  for (const std::string name : {"Apple Inc", "Foo-(N)", "X-A/B", "Chips-"}) {
    SCOPED_TRACE("name [" + name + "]");
    Session s(PauseScreens::kKeep);
    s.WriteFile("DATA1.LIS", ListOf({"ALPHA"}));
    EXPECT_FALSE(s.Run({"1", "1", "1", ENTER, name, ENTER}));
    ASSERT_EQ(s.Pauses(), std::vector<int>{1500});
    const ScreenModel& during = s.AtLastPause(1500);
    // Compares all 80 columns, so nothing else may stand on the row beside the notice.
    EXPECT_EQ(s.Text(during, 24, 1, 80), notice + std::string(80 - notice.size(), ' '));
    // Colour 14 is checked in the first and the last cell of the notice.
    EXPECT_EQ(during.At(24, 1).fg, 14);
    EXPECT_EQ(during.At(24, static_cast<int>(notice.size())).fg, 14);
    EXPECT_EQ(s.backend.bells, 1);
    EXPECT_EQ(s.Row(24), "");
    // Starts with a line break like the raw strings elsewhere, since the picture begins after the
    // first one. The notice must leave the name and the next prompt where they would be without
    // it.
    EXPECT_TRUE(ScreenShows(s, 7, 8,
                            "\n                          STOCK #  2 :  " + name +
                                "\n                          STOCK #  3 :\n"));
    EXPECT_EQ(s.rs->con.CursorRow(), 8);
    EXPECT_EQ(s.rs->con.CursorColumn(), 41);
    // The yellow must not carry over into what is printed next.
    EXPECT_EQ(s.rs->con.Foreground(), 7);
    // The name is the stock's all the same.
    Session t;
    // The extra ENTER ends the run and saves, to show that the notice is no refusal.
    t.WriteFile("DATA1.LIS", ListOf({"ALPHA"}));
    EXPECT_FALSE(t.Run({"1", "1", "1", ENTER, name, ENTER, ENTER}));
    EXPECT_EQ(Loaded(t.ReadFile("DATA1.LIS")).StockNames[2], name);
  }
  // Names that give a ticker pass without a word.
  for (const std::string name : {"ChipsTec-CHPS(O)", "IBM(N)", "Apple-AAPL", "AAPL"}) {
    SCOPED_TRACE("name [" + name + "]");
    Session s(PauseScreens::kKeep);
    s.WriteFile("DATA1.LIS", ListOf({"ALPHA"}));
    EXPECT_FALSE(s.Run({"1", "1", "1", ENTER, name, ENTER}));
    // No pause and no beep: the notice is skipped altogether for these names.
    EXPECT_EQ(s.Pauses(), std::vector<int>{});
    EXPECT_EQ(s.backend.bells, 0);
  }
}

// On a screen that has scrolled, the next prompt is on row 24 itself: the
// notice takes the row for its pause and the prompt comes there after it.
TEST(AddNames, TheTickerNoticeOnThePromptsRowAfterTheScreenScrolled) {
  Session s(PauseScreens::kKeep);
  s.WriteFile("DATA1.LIS", ListOf({}));
  s.Keys({"1", "1", "1", ENTER});
  // Seventeen names bring the prompt for number 18 to row 24. Answering it scrolls the screen, so
  // row 24 is both the place of the notice and the row of the next prompt.
  for (int i = 1; i <= 17; ++i) s.Keys({"N" + std::to_string(i), ENTER});
  s.Keys({"BIG CO", ENTER});
  EXPECT_FALSE(s.Run({}));
  EXPECT_TRUE(ScreenShows(s.AtLastPause(1500), 22, 24, R"(
                          STOCK #  17 :  N17
                          STOCK #  18 :  BIG CO
NO TICKER IN THIS NAME - PRICE FILES WILL NOT BE FOUND
)"));
  // The rows are compared in full: nothing of the notice may remain to the left or right of prompt
  // 19.
  EXPECT_TRUE(ScreenShows(s, 22, 24, R"(
                          STOCK #  17 :  N17
                          STOCK #  18 :  BIG CO
                          STOCK #  19 :
)"));
  EXPECT_EQ(s.rs->con.CursorRow(), 24);
  // Two-digit numbers put the answer in column 42.
  EXPECT_EQ(s.rs->con.CursorColumn(), 42);
}

// ---- deleting ---------------------------------------------------------------

TEST(DeleteStock, Screen) {
  Session s(PauseScreens::kKeep);
  s.WriteFile("DATA1.LIS", ListOf(kFour));
  // Item 2 opens the deletion screen. The table has places for 30 stocks, and those behind the
  // fourth show a number without a name.
  EXPECT_FALSE(s.Run({"1", "1", "2", ENTER}));
  EXPECT_TRUE(ScreenShows(s, 1, 17, R"(

                               STOCKS ON RECORD
     1 ALPHA                  11                       21
     2 BRAVO                  12                       22
     3 CHARLIE                13                       23
     4 DELTA                  14                       24
     5                        15                       25
     6                        16                       26
     7                        17                       27
     8                        18                       28
     9                        19                       29
     10                       20                       30

                    ENTER # TO BE DELETED, PRESS <ENTER>.
                          PRESS <ENTER> ONLY TO END.

                             STOCK # TO DELETE:
)"));
  EXPECT_EQ(s.rs->con.CursorRow(), 17);
  // The prompt ends in column 47 and one blank follows, so the answer starts in column 49.
  EXPECT_EQ(s.rs->con.CursorColumn(), 49);
  EXPECT_TRUE(s.rs->con.Screen().cursorVisible);
}

TEST(DeleteStock, ConfirmedDeletionMovesTheLaterStocksDown) {
  Session s(PauseScreens::kKeep);
  s.WriteFile("DATA1.LIS", ListOf(kFour));
  // 2.4 is tested as it is and then rounded: stock 2.
  EXPECT_FALSE(s.Run({"1", "1", "2", ENTER, "2.4", ENTER, "Y"}));
  EXPECT_TRUE(ScreenShows(s.AtLastPause(600), 17, 19, R"(
                             STOCK # TO DELETE: 2.4
                        CONFIRM BRAVO (Y/N): Y
                                   DELETED
)"));
  // The screen starts again with the shorter list.
  EXPECT_TRUE(ScreenShows(s, 1, 18, R"(

                               STOCKS ON RECORD
     1 ALPHA                  11                       21
     2 CHARLIE                12                       22
     3 DELTA                  13                       23
     4                        14                       24
     5                        15                       25
     6                        16                       26
     7                        17                       27
     8                        18                       28
     9                        19                       29
     10                       20                       30

                    ENTER # TO BE DELETED, PRESS <ENTER>.
                          PRESS <ENTER> ONLY TO END.

                             STOCK # TO DELETE:

)"));

  // The list in memory is already shorter while the prompt waits for another number; the second
  // session below adds the ENTER that ends the function and saves.
  const StockList& sl = s.rs->list;
  EXPECT_EQ(sl.StockCount, 3);
  // DELTA moved to slot 3, so its old slot must not keep a second copy of the name or the prices.
  EXPECT_EQ(sl.StockNames[4], "");
  for (int p = 1; p <= 3; ++p) EXPECT_EQ(sl.PriceTable[4][p], 0);

  Session t(PauseScreens::kKeep);
  t.WriteFile("DATA1.LIS", ListOf(kFour));
  EXPECT_FALSE(t.Run({"1", "1", "2", ENTER, "2.4", ENTER, "Y", ENTER}));
  EXPECT_TRUE(t.InMainMenu());
  const StockList back = Loaded(t.ReadFile("DATA1.LIS"));
  EXPECT_EQ(back.StockCount, 3);
  const std::vector<std::string> names = {"ALPHA", "CHARLIE", "DELTA", EmptySlotName};
  // Old numbers of the stocks now in slots 1 to 3: slot 2 holds former stock 3.
  const int from[] = {1, 3, 4};
  for (int slot = 1; slot <= 3; ++slot) {
    SCOPED_TRACE("slot " + std::to_string(slot));
    EXPECT_EQ(back.StockNames[slot], names[slot - 1]);
    // Name, prices, EPS rank and timeliness have to move together. Slot 2 must show 32, 33 and 3,
    // the values ListOf gave to stock 3.
    EXPECT_EQ(back.PriceTable[slot][2], 10 * from[slot - 1] + 2);
    EXPECT_EQ(back.EpsRank[slot], 11 * from[slot - 1]);
    EXPECT_EQ(back.Timeliness[slot], from[slot - 1]);
  }
  // The slot lies behind the stock count and reads back from the file as empty, while the list in
  // memory carries the marker after the save, as the next line checks.
  EXPECT_EQ(back.StockNames[4], "");
  EXPECT_EQ(t.rs->list.StockNames[4], EmptySlotName);  // as the save marked it
  EXPECT_EQ(back.PriceTable[4][1], 0);
  EXPECT_EQ(back.EpsRank[4], 0);
  EXPECT_EQ(back.Timeliness[4], 0);
  // Deleting a stock touches no period: the third date is still there.
  EXPECT_EQ(back.PeriodDates[3], 880603);
}

TEST(DeleteStock, RemoveStockAtEachPlace) {
  // Covers the first stock, two in the middle and the last, where nothing has to move and the slot
  // is just cleared.
  for (int k = 1; k <= 4; ++k) {
    SCOPED_TRACE("stock " + std::to_string(k));
    StockList sl;
    sl.StockCount = 4;
    sl.PeriodCount = 2;
    for (int s = 1; s <= 4; ++s) {
      sl.StockNames[s] = kFour[s - 1];
      sl.EpsRank[s] = static_cast<float>(s);
      sl.Timeliness[s] = static_cast<float>(s);
      // Fills a third period although the period count is 2, to see below how far the move and the
      // clearing reach.
      for (int p = 1; p <= 3; ++p) sl.PriceTable[s][p] = static_cast<float>(10 * s + p);
    }
    RemoveStock(sl, k);
    EXPECT_EQ(sl.StockCount, 3);
    for (int slot = 1; slot <= 3; ++slot) {
      // Slots before the deleted stock keep their own; from there on each takes the next one. With
      // k = 2, slot 1 was 1, slot 2 was 3 and slot 3 was 4.
      const int was = slot < k ? slot : slot + 1;
      EXPECT_EQ(sl.StockNames[slot], kFour[was - 1]);
      EXPECT_EQ(sl.EpsRank[slot], was);
      EXPECT_EQ(sl.Timeliness[slot], was);
      EXPECT_EQ(sl.PriceTable[slot][1], 10 * was + 1);
      EXPECT_EQ(sl.PriceTable[slot][2], 10 * was + 2);
    }
    // The slot left over at the end is cleared, also when it was the deleted stock itself.
    EXPECT_EQ(sl.StockNames[4], "");
    EXPECT_EQ(sl.PriceTable[4][1], 0);
    EXPECT_EQ(sl.PriceTable[4][2], 0);
    EXPECT_EQ(sl.EpsRank[4], 0);
    EXPECT_EQ(sl.Timeliness[4], 0);
    // Periods past the period count are not moved.
    EXPECT_EQ(sl.PriceTable[4][3], 43);
  }
}

TEST(DeleteStock, BadSelectionsAreTestedBeforeRounding) {
  struct Case {
    std::string answer;
    const char* shown;  // rows 17..18 during the pause
  };
  // 0.6 would round to 1 and 4.4 to 4, both stocks on the list, yet they are refused because the
  // typed value itself must lie between 1 and 4. "abc" is refused in the same way as a number
  // outside the list.
  const std::vector<Case> cases = {
      {"0.6", R"(
                             STOCK # TO DELETE: 0.6
                                BAD SELECTION
)"},
      {"4.4", R"(
                             STOCK # TO DELETE: 4.4
                                BAD SELECTION
)"},
      {"0", R"(
                             STOCK # TO DELETE: 0
                                BAD SELECTION
)"},
      {"-1", R"(
                             STOCK # TO DELETE: -1
                                BAD SELECTION
)"},
      {"abc", R"(
                             STOCK # TO DELETE: abc
                                BAD SELECTION
)"},
      {"5", R"(
                             STOCK # TO DELETE: 5
                                BAD SELECTION
)"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE("answer " + k.answer);
    Session s(PauseScreens::kKeep);
    s.WriteFile("DATA1.LIS", ListOf(kFour));
    EXPECT_FALSE(s.Run({"1", "1", "2", ENTER, k.answer, ENTER}));
    EXPECT_TRUE(ScreenShows(s.AtLastPause(1500), 17, 18, k.shown));
    // No confirmation; the prompt waits on its row again.
    EXPECT_TRUE(ScreenShows(s, 17, 18, R"(
                             STOCK # TO DELETE:

)"));
    // The answer is erased and the same row is used again, so repeated mistakes do not push the
    // prompt down the screen.
    EXPECT_EQ(s.rs->con.CursorRow(), 17);
    EXPECT_EQ(s.rs->con.CursorColumn(), 49);
    EXPECT_EQ(s.rs->list.StockCount, 4);
  }
  // 4.4 with five stocks is no bad selection: stock 4.
  Session s(PauseScreens::kKeep);
  // The same 4.4 is now below the count of 5, passes the test and rounds to 4. This shows that the
  // limit follows the length of the list.
  s.WriteFile("DATA1.LIS", ListOf({"ALPHA", "BRAVO", "CHARLIE", "DELTA", "ECHO"}));
  EXPECT_FALSE(s.Run({"1", "1", "2", ENTER, "4.4", ENTER}));
  // The question starts in column 25 of row 18; 21 characters reach past the colon, so no answer
  // may stand there yet.
  EXPECT_EQ(s.Text(18, 25, 21), "CONFIRM DELTA (Y/N): ");
}

TEST(DeleteStock, ACommaAsksForTheAnswerAgain) {
  Session s(PauseScreens::kKeep);
  s.WriteFile("DATA1.LIS", ListOf(kFour));
  // A comma makes two values where one is wanted. It gets its own message and a pause of 1000, not
  // the BAD SELECTION notice with 1500.
  EXPECT_FALSE(s.Run({"1", "1", "2", ENTER, "1,2", ENTER}));
  EXPECT_EQ(Session::Text(s.AtLastPause(1000), 18, 1, 16), "?Redo from start");
  // The answer and the message are gone; the prompt waits where it was.
  EXPECT_TRUE(ScreenShows(s, 17, 18, R"(
                             STOCK # TO DELETE:

)"));
  // Same place as after a bad selection, although the message is a different one.
  EXPECT_EQ(s.rs->con.CursorRow(), 17);
  EXPECT_EQ(s.rs->con.CursorColumn(), 49);
  EXPECT_EQ(s.rs->list.StockCount, 4);
}

TEST(DeleteStock, NoAtTheConfirmationKeepsTheStock) {
  Session s(PauseScreens::kKeep);
  s.WriteFile("DATA1.LIS", ListOf(kFour));
  // "x" is neither yes nor no and is passed over; the lower-case "n" then ends the question. Had
  // "x" been taken as the answer, "n" would now stand at the prompt for the number.
  EXPECT_FALSE(s.Run({"1", "1", "2", ENTER, "3.0", ENTER, "x", "n"}));
  // The question and the whole answer are gone; the prompt is on its row.
  EXPECT_TRUE(ScreenShows(s, 17, 19, R"(
                             STOCK # TO DELETE:


)"));
  EXPECT_EQ(s.rs->con.CursorRow(), 17);
  EXPECT_EQ(s.rs->con.CursorColumn(), 49);
  // Refusing the confirmation leaves both the count and the chosen stock as they were.
  EXPECT_EQ(s.rs->list.StockCount, 4);
  EXPECT_EQ(s.rs->list.StockNames[3], "CHARLIE");

  Session t(PauseScreens::kKeep);
  const std::string file = ListOf(kFour);
  t.WriteFile("DATA1.LIS", file);
  // After the refusal for stock 3 the function goes on: stock 1 is deleted, and the last ENTER
  // saves. What is saved must show the second choice and no trace of the first.
  EXPECT_FALSE(t.Run({"1", "1", "2", ENTER, "3", ENTER, "N", "1", ENTER, "Y", ENTER}));
  const StockList back = Loaded(t.ReadFile("DATA1.LIS"));
  EXPECT_EQ(back.StockCount, 3);
  // With ALPHA gone, BRAVO and CHARLIE each move down one slot.
  EXPECT_EQ(back.StockNames[1], "BRAVO");
  EXPECT_EQ(back.StockNames[2], "CHARLIE");
}

TEST(DeleteStock, DeletingTheOnlyStockEndsWithoutASave) {
  Session s(PauseScreens::kKeep);
  const std::string file = ListOf({"SOLO"});
  s.WriteFile("DATA1.LIS", file);
  // A small "y" confirms as well. No further key is needed, because with no stock left the
  // function ends by itself.
  EXPECT_FALSE(s.Run({"1", "1", "2", ENTER, "1", ENTER, "y"}));
  EXPECT_EQ(Session::Text(s.AtLastPause(600), 19, 36, 7), "DELETED");
  EXPECT_EQ(Session::Text(s.AtLastPause(1500), 20, 32, 17), "NO STOCKS IN LIST");
  // Guards the index two from the end used on the next line.
  ASSERT_GE(s.backend.pauses.size(), 2u);
  // The order matters: DELETED is shown for 600 first, then the notice about the empty list for
  // 1500.
  EXPECT_EQ(s.backend.pauses[s.backend.pauses.size() - 2], 600);
  EXPECT_EQ(s.backend.pauses.back(), 1500);
  EXPECT_TRUE(s.InMainMenu());
  // The list in memory is empty while the file still holds SOLO, byte for byte as written.
  EXPECT_EQ(s.rs->list.StockCount, 0);
  EXPECT_EQ(s.ReadFile("DATA1.LIS"), file);
}

TEST(DeleteAndEdit, AnEmptyListGivesTheNotice) {
  // Items 2 and 3, deleting and renaming, both need a stock to choose, so an empty list leads back
  // to the main menu without a prompt.
  for (const char* item : {"2", "3"}) {
    SCOPED_TRACE(std::string("item ") + item);
    Session s(PauseScreens::kKeep);
    s.WriteFile("DATA1.LIS", ListOf({}));
    EXPECT_FALSE(s.Run({"1", "1", item, ENTER}));
    EXPECT_EQ(s.backend.bells, 1);
    EXPECT_EQ(s.backend.pauses.back(), 1500);
    EXPECT_TRUE(s.InMainMenu());
  }
}

// ---- renaming ---------------------------------------------------------------

TEST(EditName, ScreenAndPrompts) {
  Session s(PauseScreens::kKeep);
  s.WriteFile("DATA1.LIS", ListOf(kFour));
  // Item 3 opens the renaming screen, which lays out the stocks as the deletion screen does but
  // has its own instructions and prompt.
  EXPECT_FALSE(s.Run({"1", "1", "3", ENTER}));
  EXPECT_TRUE(ScreenShows(s, 2, 17, R"(
                               STOCKS ON RECORD
     1 ALPHA                  11                       21
     2 BRAVO                  12                       22
     3 CHARLIE                13                       23
     4 DELTA                  14                       24
     5                        15                       25
     6                        16                       26
     7                        17                       27
     8                        18                       28
     9                        19                       29
     10                       20                       30

                     ENTER # TO BE EDITED, PRESS <ENTER>.
                          PRESS <ENTER> ONLY TO END.

                               STOCK # TO EDIT:
)"));
  // The shorter prompt starts further right, so the answer begins in column 49 here too.
  EXPECT_EQ(s.rs->con.CursorColumn(), 49);

  Session t(PauseScreens::kKeep);
  t.WriteFile("DATA1.LIS", ListOf(kFour));
  EXPECT_FALSE(t.Run({"1", "1", "3", ENTER, "2", ENTER}));
  EXPECT_TRUE(ScreenShows(t, 17, 20, R"(
                               STOCK # TO EDIT: 2


                    ENTER REVISED STOCK NAME:
)"));
  // The name is asked for on row 20, three rows below the number, which stays visible meanwhile.
  EXPECT_EQ(t.rs->con.CursorRow(), 20);
  EXPECT_EQ(t.rs->con.CursorColumn(), 47);
}

TEST(EditName, AnyNameTheFileCanHoldIsStored) {
  Session s(PauseScreens::kKeep);
  s.WriteFile("DATA1.LIS", ListOf(kFour));
  // Three renames in one visit, the last through 1.4, which rounds to stock 1. The name of 28
  // characters pushes the rest of its table line onto the next row, so everything below moves down
  // by one; the prompt stays on row 17, and the blank row above it is used up.
  EXPECT_FALSE(s.Run({"1", "1", "3", ENTER, "2", ENTER, "A NAME LONGER THAN SEVENTEEN",
                      ENTER,                        // no length limit
                      "3", ENTER, "ALPHA", ENTER,   // a duplicate
                      "1.4", ENTER, "-", ENTER}));  // "-" is a name here
  // The screen shows the new names after each rename.
  EXPECT_TRUE(ScreenShows(s, 2, 17, R"(
                               STOCKS ON RECORD
     1 -                      11                       21
     2 A NAME LONGER THAN SEVENTEEN
                              12                       22
     3 ALPHA                  13                       23
     4 DELTA                  14                       24
     5                        15                       25
     6                        16                       26
     7                        17                       27
     8                        18                       28
     9                        19                       29
     10                       20                       30

                     ENTER # TO BE EDITED, PRESS <ENTER>.
                          PRESS <ENTER> ONLY TO END.
                               STOCK # TO EDIT:
)"));

  // The same keys and one more ENTER, which ends the function and saves.
  Session t(PauseScreens::kKeep);
  t.WriteFile("DATA1.LIS", ListOf(kFour));
  EXPECT_FALSE(t.Run({"1", "1", "3", ENTER, "2", ENTER, "A NAME LONGER THAN SEVENTEEN", ENTER, "3",
                      ENTER, "ALPHA", ENTER, "1.4", ENTER, "-", ENTER, ENTER}));
  EXPECT_TRUE(t.InMainMenu());
  const StockList back = Loaded(t.ReadFile("DATA1.LIS"));
  EXPECT_EQ(back.StockCount, 4);
  EXPECT_EQ(back.StockNames[1], "-");
  // The limit of 17 characters applies when adding, not here, and the file must return the name
  // uncut.
  EXPECT_EQ(back.StockNames[2], "A NAME LONGER THAN SEVENTEEN");
  EXPECT_EQ(back.StockNames[3], "ALPHA");
  EXPECT_EQ(back.StockNames[4], "DELTA");
  // Renaming to a name that is not empty keeps the stock's figures: 21 and 22 are what ListOf gave
  // to stock 2.
  EXPECT_EQ(back.PriceTable[2][1], 21);
  EXPECT_EQ(back.EpsRank[2], 22);
}

// The revised name gets the same passing notice when it gives no ticker;
// an empty one (the slot unnamed) gets none.
TEST(EditName, ANameWithoutATickerGetsThePassingNotice) {
  Session s(PauseScreens::kKeep);
  s.WriteFile("DATA1.LIS", ListOf(kFour));
  // Stops after the rename: the notice has passed and the screen has been drawn again.
  EXPECT_FALSE(s.Run({"1", "1", "3", ENTER, "2", ENTER, "Bravo Corp", ENTER}));
  ASSERT_EQ(s.Pauses(), std::vector<int>{1500});
  // During the pause the prompt and the name just typed are still on row 20, with the notice below
  // on row 24.
  EXPECT_EQ(s.Text(s.AtLastPause(1500), 20, 21, 50),
            "ENTER REVISED STOCK NAME: Bravo Corp              ");
  EXPECT_EQ(s.Text(s.AtLastPause(1500), 24, 1, 54),
            "NO TICKER IN THIS NAME - PRICE FILES WILL NOT BE FOUND");
  EXPECT_EQ(s.Row(24), "");
  // Stock 1 stands on row 3 of the table, so stock 2 is on row 4, now with its new name.
  EXPECT_NE(s.Row(4).find("2 Bravo Corp"), std::string::npos) << s.Dump();

  Session t(PauseScreens::kKeep);
  t.WriteFile("DATA1.LIS", ListOf(kFour));
  // Two renames without a pause: "Bravo-BRV" gives a ticker, and the empty answer for stock 3 has
  // no name to check.
  EXPECT_FALSE(t.Run({"1", "1", "3", ENTER, "2", ENTER, "Bravo-BRV", ENTER, "3", ENTER, ENTER}));
  EXPECT_EQ(t.Pauses(), std::vector<int>{});
}

TEST(EditName, AnEmptyNameLeavesTheSlotUnnamed) {
  Session s(PauseScreens::kKeep);
  s.WriteFile("DATA1.LIS", ListOf(kFour));
  // Three ENTERs in a row: the first closes the number 2, the second is the empty name, the third
  // ends the function and saves.
  EXPECT_FALSE(s.Run({"1", "1", "3", ENTER, "2", ENTER, ENTER, ENTER}));
  const StockList back = Loaded(s.ReadFile("DATA1.LIS"));
  // The slot is not removed as in a deletion: the count stays 4 and CHARLIE keeps number 3.
  EXPECT_EQ(back.StockCount, 4);
  // Inside the stock count an unnamed slot reads back as the marker, unlike a slot behind the last
  // stock, which reads back as "".
  EXPECT_EQ(back.StockNames[2], EmptySlotName);
  // The rank was 22 and the timeliness 2 before; both are 0 once the slot has no name, while the
  // price below is kept.
  EXPECT_EQ(back.EpsRank[2], 0);
  EXPECT_EQ(back.Timeliness[2], 0);
  EXPECT_EQ(back.PriceTable[2][3], 23);  // the prices stay
  EXPECT_EQ(back.StockNames[3], "CHARLIE");
}

TEST(EditName, NamesTheFileCannotHoldAreRefused) {
  struct Case {
    std::string name;
    const char* shown;  // rows 20..21 during the pause
  };
  // These are the rules about what a file can hold. Length and duplicates, which also refuse a
  // name when adding, are left out because renaming allows both.
  const std::vector<Case> cases = {
      {"BRAVO, INC", R"(
                    ENTER REVISED STOCK NAME: BRAVO, INC
                          NO COMMAS OR QUOTES
)"},
      {"\"BRAVO\"", R"(
                    ENTER REVISED STOCK NAME: "BRAVO"
                          NO COMMAS OR QUOTES
)"},
      {" BRAVO", R"(
                    ENTER REVISED STOCK NAME:  BRAVO
                          NO LEADING BLANKS
)"},
      {"    ", R"(
                    ENTER REVISED STOCK NAME:
                          NAME IS ONLY BLANKS
)"},
  };
  // Two sessions for each name: one stops at the prompt after the refusal, the other goes on with
  // a name that is accepted.
  for (const Case& k : cases) {
    SCOPED_TRACE("name [" + k.name + "]");
    {
      Session s(PauseScreens::kKeep);
      s.WriteFile("DATA1.LIS", ListOf(kFour));
      EXPECT_FALSE(s.Run({"1", "1", "3", ENTER, "2", ENTER, k.name, ENTER}));
      EXPECT_TRUE(ScreenShows(s.AtLastPause(1500), 20, 21, k.shown));
      EXPECT_TRUE(ScreenShows(s, 20, 21, R"(
                    ENTER REVISED STOCK NAME:

)"));
      // The name is asked for again directly, without choosing the number a second time.
      EXPECT_EQ(s.rs->con.CursorRow(), 20);
      EXPECT_EQ(s.rs->con.CursorColumn(), 47);
      // A refused answer must not reach the list: the old name is still in the slot while the
      // prompt waits.
      EXPECT_EQ(s.rs->list.StockNames[2], "BRAVO");
    }
    {
      Session s(PauseScreens::kKeep);
      s.WriteFile("DATA1.LIS", ListOf(kFour));
      EXPECT_FALSE(
          s.Run({"1", "1", "3", ENTER, "2", ENTER, k.name, ENTER, "BRAVO INC", ENTER, ENTER}));
      const StockList back = Loaded(s.ReadFile("DATA1.LIS"));
      // The same words without the comma are accepted, and they go to stock 2, the number chosen
      // before the refusal.
      EXPECT_EQ(back.StockNames[2], "BRAVO INC");
      EXPECT_EQ(back.StockNames[3], "CHARLIE");
    }
  }
}

TEST(EditName, BadSelectionsAreTestedBeforeRounding) {
  Session s(PauseScreens::kKeep);
  s.WriteFile("DATA1.LIS", ListOf(kFour));
  // 0.6 would round to stock 1 but lies below 1 as typed, so it is refused.
  EXPECT_FALSE(s.Run({"1", "1", "3", ENTER, "0.6", ENTER}));
  EXPECT_TRUE(ScreenShows(s.AtLastPause(1500), 17, 18, R"(
                               STOCK # TO EDIT: 0.6
                                BAD SELECTION
)"));
  EXPECT_TRUE(ScreenShows(s, 17, 18, R"(
                               STOCK # TO EDIT:

)"));
  EXPECT_EQ(s.rs->con.CursorRow(), 17);

  Session t(PauseScreens::kKeep);
  t.WriteFile("DATA1.LIS", ListOf(kFour));
  // 4.6 is above the count of 4 and is refused; 3.6 is within it and rounds to 4. "NEW" therefore
  // replaces DELTA and leaves CHARLIE alone.
  EXPECT_FALSE(t.Run({"1", "1", "3", ENTER, "4.6", ENTER, "3.6", ENTER, "NEW", ENTER, ENTER}));
  const StockList back = Loaded(t.ReadFile("DATA1.LIS"));
  EXPECT_EQ(back.StockNames[4], "NEW");
  EXPECT_EQ(back.StockNames[3], "CHARLIE");
}

// ---- the name check on its own -------------------------------------------------

TEST(NameFileProblem, OnlyNamesTheFileCannotHoldAreFlagged) {
  // Commas and double quotes are flagged wherever they stand, and so is a leading blank. An
  // apostrophe, a trailing blank, a blank inside and the empty name pass.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"", false},   {"ALPHA", false}, {"ALPHA ", false}, {"A B", false}, {"-", false},
      {"++", false}, {"A,B", true},    {",", true},       {"\"", true},   {"A\"B", true},
      {" A", true},  {" ", true},      {"   ", true},     {"A'B", false},
  };
  for (const auto& [name, flagged] : cases) {
    // The function returns an optional problem: no value means that the name can be stored.
    EXPECT_EQ(NameFileProblem(name).has_value(), flagged) << "[" << name << "]";
  }
}

TEST(NameFileProblem, EveryAcceptedNameReadsBackUnchanged) {
  // Accepted names are written as they stand and come back unchanged. (The
  // writer quotes a name with a comma or a leading blank, which only a
  // hand-made file can bring in; a name with a quote never reads back.)
  for (const std::string name : {"ALPHA ", "X-1(O)", "A'B", "-", "++", "\"Q\" CORP"}) {
    // Builds the file directly from the list, past the prompts, so that a name they would refuse
    // can be written too.
    const std::string file = ListBytes([&](StockList& sl) {
      sl.StockCount = 2;
      sl.PeriodCount = 1;
      sl.StockNames[1] = name;
      // A second name behind the tested one: if that one were split or joined in reading, what
      // follows would shift and "LAST" would not be found in slot 2.
      sl.StockNames[2] = "LAST";
    });
    StockList back;
    // The names are looked at after a successful load; when TryLoad fails, && stops there and the
    // name counts as lost.
    const bool survives =
        TryLoad(file, back) && back.StockNames[1] == name && back.StockNames[2] == "LAST";
    // Works in both directions: a name that passes the check must come back unchanged, and the
    // flagged one, "Q" CORP with its quotes, must not. A check that is too strict for one of these
    // names fails here as well as one that is too lax.
    EXPECT_EQ(survives, !NameFileProblem(name).has_value()) << "[" << name << "]";
  }
}

}  // namespace
}  // namespace tarvex
