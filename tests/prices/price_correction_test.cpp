// The edit screen of a period that holds prices: the table, the stock
// selection, the split adjustment and the price correction.
#include <gtest/gtest.h>

#include <vector>

#include "base/conversions.h"
#include "support/price_fixture.h"
#include "support/screen_picture.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;

// Three stocks over 1/1/87, 1/6/87 and 1/11/87; stock 1 holds 30.00, 45.75
// and 50.00.
StockList SplitList() {
  StockList sl;
  FillFixture(sl, 3, 3);
  // Only stock 1 is overridden; stocks 2 and 3 keep their fixture prices. The values make the
  // common splits exact: 3 for 2 turns 30 into 20 and 45.75 into 30.5, and 2 for 1 turns them into
  // 15 and 22.875.
  sl.PriceTable[1][1] = 30;
  sl.PriceTable[1][2] = 45.75f;
  sl.PriceTable[1][3] = 50;
  return sl;
}

// A file that loads as `sl` but is not what a save writes, so that a save
// shows in its bytes.
std::string UnsavedFile(const StockList& sl) { return "OLD HEADER\r\n" + SavedBytes(sl); }

// Loads list 1 and opens the edit screen of period 2 (1/6/87), then `keys`.
bool Edit(Session& s, const std::vector<std::string>& keys) {
  // The typed date must match a period that already holds prices, because another date would lead
  // to the entry of a new period instead.
  s.Keys({"1", "2", "1", ENTER, "1/6/87", ENTER});
  // These keys follow on from the ones above. A script that stops partway leaves its last prompt
  // on the screen for the test to read.
  s.Keys(keys);
  return s.Run();
}

bool ShowsMainMenu(const Session& s) {
  return s.Dump().find("[TARVEX MAIN MENU]") != std::string::npos;
}

// ---- the table and the selection ---------------------------------------------------

TEST(EditPeriodPrices, TableOfThirtySlots) {
  Session s;
  StockList sl;
  // With 21 stocks, two columns of ten are full and the third has one entry, so slots 22 to 30
  // must show a bare number.
  FillFixture(sl, 21, 3);
  sl.PriceTable[2][2] = 0;
  sl.PriceTable[12][2] = -3;  // a price below 0 shows nothing either
  s.WriteFile("DATA1.LIS", SavedBytes(sl));
  Edit(s, {});

  // Names are cut to ten characters here, so BRAVO INC-BCD appears as BRAVO INC-. The price prompt
  // further down the dialogue shows the full name.
  EXPECT_TRUE(ScreenShows(s, 1, 15, R"(
                      EDIT STOCK PRICES FOR: 1/6/87

 1 ALPHA-ABC       27.50  11 STOCK 11-X     292.50   21 STOCK 21-X   557.50
 2 BRAVO INC-             12 STOCK 12-X              22
 3 CHARLIE(N)      80.50  13 STOCK 13-X     345.50   23
 4 DELTA-DEF      107.00  14 STOCK 14-X     372.00   24
 5 ECHO-EFG       133.50  15 STOCK 15-X     398.50   25
 6 FOXTROT-FG     160.00  16 STOCK 16-X     425.00   26
 7 STOCK 7-XY     186.50  17 STOCK 17-X     451.50   27
 8 STOCK 8-XY     213.00  18 STOCK 18-X     478.00   28
 9 STOCK 9-XY     239.50  19 STOCK 19-X     504.50   29
 10 STOCK 10-X    266.00  20 STOCK 20-X     531.00   30


                        SELECT STOCK TO BE EDITED:
)"));
  EXPECT_EQ(s.Text(3, 19, 6), " 27.50");
  // The prompt fills columns 25 to 50; after one blank the answer starts at column 52.
  EXPECT_EQ(s.rs->con.CursorColumn(), 52);
  EXPECT_TRUE(s.rs->con.Screen().cursorVisible);
}

TEST(EditPeriodPrices, StockNumbersOutsideTheListAreRefused) {
  Session s;
  s.WriteFile("DATA1.LIS", SavedBytes(SplitList()));
  // The list has three stocks. 3.6 is refused because it rounds to 4, where cutting it off would
  // have given a valid 3. In the same way 0.5 must not round up to 1, and abc counts as no number.
  const std::vector<std::string> refused = {"0", "4", "0.4", "0.5", "-1", "abc", "3.6"};
  std::vector<std::string> keys;
  for (const std::string& r : refused) {
    keys.push_back(r);
    keys.push_back(ENTER);
  }
  // The Y/N question takes a single key, so n has no ENTER after it. The script then ends at the
  // price prompt.
  keys.insert(keys.end(), {"2.4", ENTER, "n"});
  Edit(s, keys);

  // After the title's pause, one pause per refusal.
  EXPECT_EQ(s.backend.pauses, (std::vector<int>{3000, 1500, 1500, 1500, 1500, 1500, 1500, 1500}));
  // A refused stock number only pauses. The bell belongs to a refused split factor, which the
  // tests below count.
  EXPECT_EQ(s.backend.bells, 0);
  // 2.4 chose stock 2: its price is asked for.
  // The notice on row 16 erased itself.
  EXPECT_TRUE(ScreenShows(s, 15, 19, R"(
                        SELECT STOCK TO BE EDITED: 2.4

                   EDIT FOR SPLIT (Y/N)? n

                   ENTER NEW PRICE FOR BRAVO INC-BCD:
)"));
}

// ---- splits ------------------------------------------------------------------------

TEST(EditPeriodPrices, SplitAdjustsPeriodsUpToTheEditedOne) {
  // The new price is the old one times the second number, divided by the first: 3,2 gives 30 * 2 /
  // 3 = 20, and 1,2 doubles 30 to 60. The comparison is exact, so the 7,1 quotients, which have no
  // finite binary form, are worked out in double and rounded to float once.
  struct Case {
    const char* factor;
    float p1, p2;
  } cases[] = {
      {"3,2", 20, 30.5f},    {"2,1", 15, 22.875f},
      {"1,2", 60, 91.5f},    {"3,2x", 20, 30.5f},  // text after a number is ignored
      {" 3 , 2", 20, 30.5f}, {"7,1", static_cast<float>(30.0 / 7), static_cast<float>(45.75 / 7)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.factor);
    Session s;
    s.WriteFile("DATA1.LIS", UnsavedFile(SplitList()));
    // The keys choose the stock, ask for a split, give the factor and confirm it. They stop before
    // the screen is left, so the checks below see the list in memory with its change still marked.
    Edit(s, {"1", ENTER, "y", c.factor, ENTER, "y"});
    const StockList& sl = s.rs->list;
    EXPECT_EQ(sl.PriceTable[1][1], c.p1);
    EXPECT_EQ(sl.PriceTable[1][2], c.p2);
    EXPECT_EQ(sl.PriceTable[1][3], 50);  // after the edited period
    EXPECT_EQ(sl.PriceTable[2][1], FixturePrice(2, 1));
    EXPECT_TRUE(s.rs->PricesChanged);
    // The table is drawn again with the new price.
    EXPECT_EQ(s.Text(3, 19, 6), FormatPattern("###.##", c.p2));

    // Leaving saves.
    Session t;
    t.WriteFile("DATA1.LIS", UnsavedFile(SplitList()));
    // The extra ENTER, at the stock selection, leaves the screen. The loaded file began with a
    // header line that a save drops, so matching bytes prove that it was written again.
    Edit(t, {"1", ENTER, "y", c.factor, ENTER, "y", ENTER});
    EXPECT_TRUE(ShowsMainMenu(t));
    StockList expected = SplitList();
    expected.PriceTable[1][1] = c.p1;
    expected.PriceTable[1][2] = c.p2;
    EXPECT_EQ(t.ReadFile("DATA1.LIS"), SavedBytes(expected));
  }
}

TEST(EditPeriodPrices, SplitDialogueScreen) {
  Session s;
  s.WriteFile("DATA1.LIS", SavedBytes(SplitList()));
  Edit(s, {"1", ENTER, "y", "3,2", ENTER});
  EXPECT_TRUE(ScreenShows(s, 17, 21, R"(
                   EDIT FOR SPLIT (Y/N)? y

           ENTER SPLIT FACTOR USING A COMMA (E.G. 3 FOR 2 AS 3,2): 3,2

         CONFIRM SPLIT:  3  FOR  2  (Y/N):
)"));
  // The typed factor starts one blank after the prompt, which ends at column 66.
  EXPECT_EQ(s.Text(19, 68, 3), "3,2");
  EXPECT_EQ(s.rs->con.CursorColumn(), 44);
}

TEST(EditPeriodPrices, DecliningTheFactorAsksForTheFactorAgain) {
  Session s;
  s.WriteFile("DATA1.LIS", SavedBytes(SplitList()));
  Edit(s, {"1", ENTER, "y", "3,2", ENTER, "n"});
  // After the N, row 19 is ready for a new factor and row 21 is cleared from column 30 on.
  EXPECT_TRUE(ScreenShows(s, 19, 21, R"(
           ENTER SPLIT FACTOR USING A COMMA (E.G. 3 FOR 2 AS 3,2):

         CONFIRM SPLIT:  3  F
)"));
  EXPECT_EQ(s.rs->list.PriceTable[1][2], 45.75f);

  Session t;
  t.WriteFile("DATA1.LIS", SavedBytes(SplitList()));
  // The second factor works on the original prices: 30 becomes 15. Had the declined 3,2 been
  // applied first, the result would be 10.
  Edit(t, {"1", ENTER, "y", "3,2", ENTER, "n", "2,1", ENTER, "y"});
  EXPECT_EQ(t.rs->list.PriceTable[1][1], 15);
  EXPECT_EQ(t.rs->list.PriceTable[1][2], 22.875f);
}

TEST(EditPeriodPrices, EmptyFactorGoesBackToTheSplitQuestion) {
  Session s;
  s.WriteFile("DATA1.LIS", SavedBytes(SplitList()));
  // ENTER alone is the way out of the factor prompt. It is not treated as a bad format.
  Edit(s, {"1", ENTER, "y", ENTER});
  EXPECT_TRUE(ScreenShows(s, 17, 19, R"(
                   EDIT FOR SPLIT (Y/N)?


)"));

  Session t;
  t.WriteFile("DATA1.LIS", SavedBytes(SplitList()));
  // After the way back, N leads to a plain correction, which changes period 2 only; a split would
  // have changed period 1 as well.
  Edit(t, {"1", ENTER, "y", ENTER, "n", "40", ENTER});
  EXPECT_EQ(t.rs->list.PriceTable[1][1], 30);
  EXPECT_EQ(t.rs->list.PriceTable[1][2], 40);
}

TEST(EditPeriodPrices, FactorWithoutACommaIsAnInvalidFormat) {
  Session s;
  s.WriteFile("DATA1.LIS", SavedBytes(SplitList()));
  Edit(s, {"1", ENTER, "y", "3 FOR 2", ENTER});
  EXPECT_EQ(s.backend.bells, 1);
  EXPECT_EQ(s.backend.pauses.back(), 1500);
  // Asked again, the refused answer erased.
  EXPECT_TRUE(ScreenShows(s, 19, 20, R"(
           ENTER SPLIT FACTOR USING A COMMA (E.G. 3 FOR 2 AS 3,2):

)"));

  Session t;
  t.WriteFile("DATA1.LIS", SavedBytes(SplitList()));
  // The retry goes straight to the factor, with no second Y at the split question.
  Edit(t, {"1", ENTER, "y", "3 FOR 2", ENTER, "3,2", ENTER, "y"});
  EXPECT_EQ(t.rs->list.PriceTable[1][2], 30.5f);
}

TEST(EditPeriodPrices, FactorsThatAreNotBothAboveZeroAreRefused) {
  // ",2" and "0,2" would divide by zero, "3," would wipe the history and a
  // negative number would make the prices negative.
  const std::vector<std::string> refused = {",2", "0,2", "3,", "-3,2", "3,-2", "0,0", ",", "x,y"};
  Session s;
  const StockList sl = SplitList();
  const std::string file = UnsavedFile(sl);
  s.WriteFile("DATA1.LIS", file);
  std::vector<std::string> keys = {"1", ENTER, "y"};
  for (const std::string& f : refused) {
    keys.push_back(f);
    keys.push_back(ENTER);
  }
  // Then an empty factor, N at the split question, ENTER at the price and
  // ENTER at the selection: nothing was changed.
  keys.insert(keys.end(), {ENTER, "n", ENTER, ENTER});
  Edit(s, keys);

  // One bell for each refused factor; the empty one that ends the series adds none.
  EXPECT_EQ(s.backend.bells, static_cast<int>(refused.size()));
  EXPECT_EQ(s.rs->list.PriceTable, sl.PriceTable);
  EXPECT_FALSE(s.rs->PricesChanged);
  EXPECT_TRUE(ShowsMainMenu(s));
  // The header line is still there, so leaving did not write the file.
  EXPECT_EQ(s.ReadFile("DATA1.LIS"), file);
}

// ---- corrections and leaving ----------------------------------------------------------

TEST(EditPeriodPrices, CorrectionToZeroOrBelowLeavesTheSlotEmpty) {
  for (const char* answer : {"0", "-5"}) {
    SCOPED_TRACE(answer);
    Session s;
    s.WriteFile("DATA1.LIS", SavedBytes(SplitList()));
    Edit(s, {"1", ENTER, "n", answer, ENTER});
    // Both answers are stored as 0, the value of an empty slot, so -5 never reaches the table as a
    // negative price.
    EXPECT_EQ(s.rs->list.PriceTable[1][2], 0);
    EXPECT_EQ(s.rs->list.PriceTable[1][1], 30);
    EXPECT_EQ(s.rs->list.PeriodDates[2], 870106);
    // The name takes 12 columns and the 14 blanks after it cover the price field at columns 19 to
    // 24.
    EXPECT_EQ(s.Row(3).substr(0, 26), " 1 ALPHA-ABC" + std::string(14, ' '));

    Session saved;
    saved.WriteFile("DATA1.LIS", SavedBytes(SplitList()));
    // A second round, this time left with ENTER so that it saves. Loading the result in a fresh
    // session shows that the empty slot, the period and its date survive the file.
    Edit(saved, {"1", ENTER, "n", answer, ENTER, ENTER});
    Session t;
    t.WriteFile("DATA1.LIS", saved.ReadFile("DATA1.LIS"));
    t.Run({"1"});
    EXPECT_EQ(t.rs->list.PriceTable[1][2], 0);
    EXPECT_EQ(t.rs->list.PeriodDates[2], 870106);
    EXPECT_EQ(t.rs->list.PeriodCount, 3);
  }
}

// A corrected price above 999,999.99 gets INVALID PRICE on row 24, is
// erased, and the same stock's price is asked again.
TEST(EditPeriodPrices, ACorrectionThatCannotBeAPriceIsAskedAgain) {
  Session s;
  // Must be set before the run: the notice is gone by the time the script ends, so it can only be
  // found in the screens kept at each pause.
  s.backend.keepPauseScreens = true;
  s.WriteFile("DATA1.LIS", SavedBytes(SplitList()));
  Edit(s, {"3", ENTER, "N", "1E30", ENTER});
  bool shown = false;
  for (const ScreenModel& screen : s.backend.pauseScreens) {
    if (screen.RowText(24).starts_with("INVALID PRICE")) {
      shown = true;
      // The refused answer is still visible while the notice shows; it is erased afterwards.
      EXPECT_NE(screen.RowText(19).find("1E30"), std::string::npos);
    }
  }
  EXPECT_TRUE(shown);
  EXPECT_EQ(s.rs->list.PriceTable[3][2], SplitList().PriceTable[3][2]);
  EXPECT_TRUE(ScreenShows(s, 19, 24, R"(
                   ENTER NEW PRICE FOR CHARLIE(N):





)"));
  EXPECT_EQ(s.rs->con.CursorRow(), 19);

  Session t;
  t.WriteFile("DATA1.LIS", SavedBytes(SplitList()));
  // 12.5 is typed directly after the refusal, without choosing the stock or answering the split
  // question again.
  Edit(t, {"3", ENTER, "N", "1E30", ENTER, "12.5", ENTER});
  EXPECT_EQ(t.rs->list.PriceTable[3][2], 12.5f);
}

TEST(EditPeriodPrices, CorrectionIsStoredAndTheTableDrawnAgain) {
  Session s;
  s.WriteFile("DATA1.LIS", SavedBytes(SplitList()));
  Edit(s, {"3", ENTER, "N", "12.5abc", ENTER});
  EXPECT_EQ(s.rs->list.PriceTable[3][2], 12.5f);
  // Stock n of the first column stands on row n + 2, so stock 3 is on row 5.
  EXPECT_EQ(s.Text(5, 19, 6), " 12.50");
  EXPECT_TRUE(ScreenShows(s, 17, 19, R"(



)"));
}

TEST(EditPeriodPrices, EnterAtTheNewPriceChangesNothing) {
  Session s;
  s.WriteFile("DATA1.LIS", SavedBytes(SplitList()));
  Edit(s, {"2", ENTER, "n", ENTER});
  // The dialogue rows are cleared, but the earlier answer 2 stays on row 15 with the cursor back
  // on it.
  EXPECT_TRUE(ScreenShows(s, 15, 19, R"(
                        SELECT STOCK TO BE EDITED: 2




)"));
  EXPECT_EQ(s.rs->list.PriceTable, SplitList().PriceTable);
  EXPECT_FALSE(s.rs->PricesChanged);
  // The table stays; the selection is asked again.
  EXPECT_EQ(s.Text(1, 23, 22), "EDIT STOCK PRICES FOR:");
  EXPECT_EQ(s.rs->con.CursorRow(), 15);
  EXPECT_EQ(s.rs->con.CursorColumn(), 52);
}

TEST(EditPeriodPrices, LeavingSavesOnlyAfterAChange) {
  const std::string file = UnsavedFile(SplitList());
  Session looked;
  looked.WriteFile("DATA1.LIS", file);
  // ENTER at the first selection leaves at once, and the old header line must survive.
  Edit(looked, {ENTER});
  EXPECT_TRUE(ShowsMainMenu(looked));
  EXPECT_EQ(looked.ReadFile("DATA1.LIS"), file);

  Session changed;
  changed.WriteFile("DATA1.LIS", file);
  // The first ENTER after 99 stores the price; the last one, at the selection, leaves and saves.
  Edit(changed, {"2", ENTER, "n", "99", ENTER, ENTER});
  EXPECT_TRUE(ShowsMainMenu(changed));
  StockList expected = SplitList();
  expected.PriceTable[2][2] = 99;
  EXPECT_EQ(changed.ReadFile("DATA1.LIS"), SavedBytes(expected));
}

}  // namespace
}  // namespace tarvex
