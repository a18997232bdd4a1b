// Main-menu choice 2: the sub-menu of the price update and the failure
// handling in force while it runs.
#include <gtest/gtest.h>

#include <vector>

#include "base/failure.h"
#include "prices/price_update_failure.h"
#include "run/control_transfers.h"
#include "support/price_fixture.h"
#include "support/screen_picture.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;

bool ShowsMainMenu(const Session& s) {
  return s.Dump().find("[TARVEX MAIN MENU]") != std::string::npos;
}

// ---- the sub-menu ---------------------------------------------------------------

TEST(UpdateStockPrices, SubMenuScreen) {
  Session s;
  s.WriteFile("DATA1.LIS", FixtureFile(3, 10));
  s.Run({"1", "2"});
  // The standard window: interior rows 10..14, columns 17..64.
  EXPECT_TRUE(ScreenShows(s, 1, 16, R"(
                             UPDATE STOCK PRICES







               ╓────────────────────────────────────────────────╖
               ║                                                ║
               ║                                                ║
               ║        1) SELECT:   MANUAL PRICE ENTRY         ║
               ║        2) SELECT: READ DOWNLOADED PRICES       ║
               ║                                                ║
               ╙────────────────────────────────────────────────╜
                            ENTER DESIRED NUMBER:
)"));
  EXPECT_EQ(s.At(1, 30).fg, 14);
  EXPECT_EQ(s.At(1, 30).bg, 0);
  EXPECT_EQ(s.At(12, 25).fg, 7);
  EXPECT_NE(s.At(9, 16).ch, ' ');
  EXPECT_NE(s.At(15, 65).ch, ' ');
  EXPECT_EQ(s.rs->con.CursorRow(), 16);
  EXPECT_EQ(s.rs->con.CursorColumn(), 51);
}

TEST(UpdateStockPrices, AnyOtherAnswerGoesToTheMainMenuAndClearsPricesChanged) {
  for (const char* answer : {"", "3", "11", " 1", "1 ", "x"}) {
    SCOPED_TRACE(answer);
    Session s;
    s.WriteFile("DATA1.LIS", FixtureFile(3, 10));
    s.rs->PricesChanged = true;
    s.Run({"1", "2", answer, ENTER});
    EXPECT_TRUE(ShowsMainMenu(s)) << s.Dump();
    EXPECT_FALSE(s.rs->PricesChanged);
    EXPECT_EQ(s.rs->list.PeriodCount, 10);
  }
}

TEST(UpdateStockPrices, TwoLeavesTheSubMenuForTheImport) {
  Session s;
  s.WriteFile("DATA1.LIS", FixtureFile(3, 10));
  s.Run({"1", "2", "2", ENTER});
  EXPECT_EQ(s.Dump().find("ENTER DESIRED NUMBER:"), std::string::npos) << s.Dump();
  EXPECT_EQ(s.Dump().find("ENTER DATE OF PRICES"), std::string::npos) << s.Dump();
  // The import's drive prompt waits.
  EXPECT_EQ(s.Row(1), "              Enter drive that contains .DAT files---C is default");
  EXPECT_EQ(s.Text(3, 38, 2), "? ");
}

TEST(UpdateStockPrices, ListWithoutStocksGivesTheNoticeAndTheMainMenu) {
  Session b(PauseScreens::kKeep);
  b.WriteFile("DATA1.LIS", FixtureFile(0, 1));
  b.Keys({"1", "2"});
  b.Run();
  ASSERT_FALSE(b.backend.pauseScreens.empty());
  const ScreenModel& notice = b.backend.pauseScreens.back();
  EXPECT_EQ(b.backend.pauses.back(), 1500);
  EXPECT_EQ(Session::Text(notice, 3, 32, 17), "NO STOCKS IN LIST");
  EXPECT_EQ(Session::Text(notice, 1, 30, 19), "UPDATE STOCK PRICES");
  EXPECT_EQ(b.rs->con.Screen().RowText(12).find("[TARVEX MAIN MENU]"), 22u);
}

// ---- failures while the price update runs ----------------------------------------

// A screen of the pauses that shows the data-error notice, or null.
const ScreenModel* DataErrorScreen(const ScriptedBackend& backend) {
  for (const ScreenModel& screen : backend.pauseScreens) {
    if (Session::Text(screen, 18, 31, 21) == "    DATA ERROR       ") return &screen;
  }
  return nullptr;
}

// A typed price above 999,999.99 (or beyond any number) is refused on row
// 24, its text erased, and the same stock is asked again at the same row.
TEST(PriceEntry, APriceThatCannotBeOneIsAskedAgain) {
  for (const char* bad : {"1E30", "1000000", "999999.995", "1E39", "1E99999"}) {
    SCOPED_TRACE(bad);
    Session b(PauseScreens::kKeep);
    b.WriteFile("DATA1.LIS", FixtureFile(3, 10));
    b.Keys({"1", "2", "1", ENTER, "3/1/87", ENTER, ENTER, "7.5", ENTER, bad, ENTER, "8", ENTER,
            "-5", ENTER});
    b.Run();
    const ScreenModel* notice = nullptr;
    for (const ScreenModel& screen : b.backend.pauseScreens) {
      if (Session::Text(screen, 24, 1, 13) == "INVALID PRICE") notice = &screen;
    }
    ASSERT_NE(notice, nullptr);
    // Stock 2's prompt is on row 6; its refused text is still there during
    // the notice.
    EXPECT_NE(notice->RowText(6).find(bad), std::string::npos);
    EXPECT_EQ(DataErrorScreen(b.backend), nullptr);
    const StockList& sl = b.rs->list;
    EXPECT_EQ(sl.PeriodCount, 11);
    EXPECT_EQ(sl.PeriodDates[11], 870301);
    EXPECT_EQ(sl.PriceTable[1][11], 7.5f);
    EXPECT_EQ(sl.PriceTable[2][11], 8.0f);
    EXPECT_EQ(sl.PriceTable[3][11], 0.0f);  // a negative price is no price
  }
}

// A refused price long enough to wrap onto the next row is erased on both
// rows (the same at the correction), before the stock is asked again.
TEST(PriceEntry, ARefusedPriceThatWrappedIsErasedWhole) {
  const std::string bad(60, '9');
  Session b;
  b.WriteFile("DATA1.LIS", FixtureFile(3, 10));
  b.Keys({"1", "2", "1", ENTER, "3/1/87", ENTER, ENTER, "7.5", ENTER, bad, ENTER});
  b.Run();
  for (int r = 1; r <= 25; ++r) {
    EXPECT_EQ(b.rs->con.Screen().RowText(r).find("9999"), std::string::npos)
        << r << ": " << b.rs->con.Screen().RowText(r);
  }
  // Stock 2 is asked again on its row.
  EXPECT_NE(b.rs->con.Screen().RowText(6).find(":"), std::string::npos);
  EXPECT_EQ(b.rs->con.CursorRow(), 6);
}

// At the bottom of the screen, where each prompt scrolls the rows above.
TEST(PriceEntry, APriceRefusedOnTheLastRowIsAskedAgainThere) {
  Session b(PauseScreens::kKeep);
  b.WriteFile("DATA1.LIS", FixtureFile(30, 10));
  std::vector<std::string> keys = {"1", "2", "1", ENTER, "3/1/87", ENTER, ENTER};
  for (int i = 1; i <= 21; ++i) keys.push_back(ENTER);
  keys.insert(keys.end(), {"1E30", ENTER, "8", ENTER, "9", ENTER});
  b.Keys(keys);
  b.Run();
  const StockList& sl = b.rs->list;
  EXPECT_EQ(sl.PriceTable[22][11], 8.0f);
  EXPECT_EQ(sl.PriceTable[23][11], 9.0f);
  for (int r = 1; r <= 25; ++r) {
    EXPECT_EQ(b.rs->con.Screen().RowText(r).find("1E30"), std::string::npos) << r;
  }
}

TEST(PriceEntry, TheLargestPriceIsTaken) {
  Session b(PauseScreens::kKeep);
  b.WriteFile("DATA1.LIS", FixtureFile(3, 10));
  b.Keys({"1", "2", "1", ENTER, "3/1/87", ENTER, ENTER, "999999.99", ENTER, ENTER, ENTER});
  b.Run();
  EXPECT_EQ(b.rs->list.PriceTable[1][11], 999999.99f);
  for (const ScreenModel& screen : b.backend.pauseScreens) {
    EXPECT_NE(Session::Text(screen, 24, 1, 13), "INVALID PRICE");
  }
}

TEST(PriceUpdateFailure, SplitThatOverflowsTheStoredPrice) {
  Session b(PauseScreens::kKeep);
  b.WriteFile("DATA1.LIS", FixtureFile(3, 10));
  b.Keys({"1", "2", "1", ENTER, FixtureDateText(5), ENTER, "1", ENTER, "y", "1,1E38", ENTER, "y"});
  b.Run();
  ASSERT_NE(DataErrorScreen(b.backend), nullptr);
  EXPECT_EQ(b.backend.bells, 1);
  EXPECT_TRUE(b.rs->PricesChanged);
  EXPECT_EQ(b.rs->list.PriceTable[1][5], FixturePrice(1, 5));
}

TEST(PriceUpdateFailure, ClosingStepRunsUnderTheSameHandling) {
  Session b(PauseScreens::kKeep);
  int closings = 0;
  RunWithPriceUpdateFailure(
      *b.rs, [] { throw RunFailure("Overflow"); },
      [&closings](RunState&) {
        // The closing step reads files too; its first run fails here.
        if (++closings == 1) throw RunFailure("File not found");
      });
  EXPECT_EQ(closings, 2);
  EXPECT_EQ(b.backend.bells, 2);
  EXPECT_EQ(b.backend.pauses, (std::vector<int>{1000, 1000}));
}

TEST(PriceUpdateFailure, NormalEndsAndTransfersPassThrough) {
  Session b(PauseScreens::kKeep);
  int closings = 0;
  auto closing = [&closings](RunState&) { ++closings; };
  int ran = 0;
  RunWithPriceUpdateFailure(
      *b.rs, [&ran] { ++ran; }, closing);
  EXPECT_EQ(ran, 1);
  EXPECT_THROW(RunWithPriceUpdateFailure(
                   *b.rs, [] { throw ToMainMenu{}; }, closing),
               ToMainMenu);
  // The test harness's end of a session must pass too.
  EXPECT_THROW(RunWithPriceUpdateFailure(
                   *b.rs, [] { throw ScriptEnded{}; }, closing),
               ScriptEnded);
  EXPECT_EQ(closings, 0);
  EXPECT_EQ(b.backend.bells, 0);
}

}  // namespace
}  // namespace tarvex
