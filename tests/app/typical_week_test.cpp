// A typical week as a user meets it: main-menu choice 2, then 1, the date,
// one price per stock, the seven market figures, the bull/bear chart and
// the save; the next run loads the list with the new period. Also where a
// failure after the entry hands over to the import's closing step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/price_fixture.h"
#include "support/screen_picture.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;

// Text before the marker of a list file is read past by a load and
// dropped by a save, so the file shows whether the program saved it.
std::string UnsavedFile(const StockList& sl) { return "NOT SAVED AGAIN\r\n" + SavedBytes(sl); }

// The week's figures, each with ENTER: a first index of 5000 (no move yet),
// put/call 1.31 (2), P/E 16 (1), a discount spread of 0.5 after none (2)
// and a prime gap of 0.4 (2): 7 points, kept as the top reading 5.
const std::vector<std::string> kFigures = {"5000", ENTER, "1.31", ENTER, "16",  ENTER, "8",
                                           ENTER,  "6",   ENTER,  "5.5", ENTER, "7.6", ENTER};

std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST(TypicalWeek, PricesFiguresChartSaveAndReload) {
  StockList before;
  FillFixture(before, 3, 10);
  // Up to the chart: the list, choice 2, 1, the date, its confirmation,
  // three prices (the second skipped) and the figures.
  const std::vector<std::string> toChart =
      Join({{"1", "2", "1", ENTER, "3/1/87", ENTER, ENTER, "11.25", ENTER, ENTER, "13", ENTER},
            kFigures});
  Session chart;
  chart.WriteFile("DATA1.LIS", UnsavedFile(before));
  chart.Keys(toChart);
  EXPECT_FALSE(chart.Run());
  // The first reading, 5, is the star on row 8.
  EXPECT_TRUE(ScreenShows(chart, 1, 23, R"(
             STOCK MARKET BULL/BEAR INDICATOR ----- DATE: 03/01/87
              ABOVE LINE IS BULLISH, BELOW LINE IS BEARISH





 5  *
 4
 3
 2
 1
 0 -------------------------------------------------------------------------
-1
-2
-3
-4
-5



              INDICATORS ARE EXTREMELY BULLISH----GO TO 100% INVESTED
                  Press F1 for Form Feed, ENTER to go to Menu
)"));
  // Nothing is saved before the chart is left.
  EXPECT_EQ(chart.ReadFile("DATA1.LIS"), UnsavedFile(before));

  // The same week with ENTER at the chart: the list is saved and the main
  // menu follows.
  Session s;
  s.WriteFile("DATA1.LIS", UnsavedFile(before));
  s.Keys(toChart);
  s.Keys({ENTER});
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(s.Text(24, 25, 33), "ENTER CHOICE (<ESCAPE> TO EXIT): ");

  StockList expected = before;
  expected.PeriodCount = 11;
  expected.PeriodDates[11] = 870301;
  expected.PriceTable[1][11] = 11.25f;
  expected.PriceTable[2][11] = 0;  // skipped: the appended slot held nothing
  expected.PriceTable[3][11] = 13;
  expected.IndicatorHistory[1] = 5;
  expected.IndicatorState = {5000, 0, 0, 0.5f, 1};
  const std::string saved = s.ReadFile("DATA1.LIS");
  EXPECT_EQ(saved, SavedBytes(expected));

  // The next run finds the week in the list.
  Session next;
  next.WriteFile("DATA1.LIS", saved);
  next.Run({"1"});
  const StockList& got = next.rs->list;
  EXPECT_EQ(got.PeriodCount, 11);
  EXPECT_EQ(got.PeriodDates, expected.PeriodDates);
  for (int st = 1; st <= 3; ++st) {
    SCOPED_TRACE(st);
    EXPECT_EQ(got.PriceTable[st], expected.PriceTable[st]);
  }
  EXPECT_EQ(got.IndicatorHistory[1], 5);
  EXPECT_EQ(got.IndicatorState, expected.IndicatorState);
}

TEST(TypicalWeek, TheNextWeekInTheSameRunSavesWithoutTheFigures) {
  StockList before;
  FillFixture(before, 2, 10);
  Session s;
  s.WriteFile("DATA1.LIS", UnsavedFile(before));
  s.Keys(Join({{"1", "2", "1", ENTER, "3/1/87", ENTER, ENTER, "5", ENTER, "6", ENTER},
               kFigures,
               {ENTER},
               // The second week: its prices, then straight to the save.
               {"2", "1", ENTER, "3/8/87", ENTER, ENTER, "7", ENTER, "8", ENTER}}));
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(s.Text(24, 25, 33), "ENTER CHOICE (<ESCAPE> TO EXIT): ");
  EXPECT_EQ(s.Dump().find("UPDATE STOCK MARKET INDICATORS"), std::string::npos);

  Session next;
  next.WriteFile("DATA1.LIS", s.ReadFile("DATA1.LIS"));
  next.Run({"1"});
  const StockList& got = next.rs->list;
  EXPECT_EQ(got.PeriodCount, 12);
  EXPECT_EQ(got.PeriodDates[11], 870301);
  EXPECT_EQ(got.PeriodDates[12], 870308);
  EXPECT_EQ(got.PriceTable[1][11], 5);
  EXPECT_EQ(got.PriceTable[2][12], 8);
  EXPECT_EQ(got.IndicatorState[4], 1);  // one reading: the second week added none
}

// A failure in the figures that follow a new period is the price update's:
// the data-error notice, the import's closing step and its stock list, from
// which ENTER saves the new period under its own date.
TEST(TypicalWeek, AFailureInTheFiguresEndsInTheImportsClosingStep) {
  StockList before;
  FillFixture(before, 3, 10);
  Session b(PauseScreens::kKeep);
  b.WriteFile("DATA1.LIS", UnsavedFile(before));
  const std::vector<std::string> keys = {"1",   "2",    "1",   ENTER,  "1/13/87", ENTER,
                                         ENTER, "7",    ENTER, "8",    ENTER,     "9",
                                         ENTER, "5000", ENTER, "1E39", ENTER};
  b.Keys(keys);
  EXPECT_FALSE(b.Run());

  bool dataError = false;
  bool inputComplete = false;
  for (const ScreenModel& screen : b.backend.pauseScreens) {
    dataError = dataError || Session::Text(screen, 18, 31, 21) == "    DATA ERROR       ";
    inputComplete =
        inputComplete || Session::Text(screen, 18, 28, 30) == "     INPUT COMPLETE           ";
  }
  EXPECT_TRUE(dataError);
  EXPECT_TRUE(inputComplete);
  EXPECT_EQ(b.backend.bells, 1);
  EXPECT_EQ(b.Text(1, 28, 25), "UPDATE STOCK PRICES FOR: ");
  EXPECT_EQ(b.Text(15, 26, 27), "SELECT STOCK TO BE UPDATED:");
  EXPECT_TRUE(b.rs->PricesChanged);
  EXPECT_EQ(b.ReadFile("DATA1.LIS"), UnsavedFile(before));

  // The same week again, with ENTER at the import's stock list.
  Session again;
  again.WriteFile("DATA1.LIS", UnsavedFile(before));
  again.Keys(keys);
  again.Keys({ENTER});
  EXPECT_FALSE(again.Run());
  EXPECT_EQ(again.Text(24, 25, 33), "ENTER CHOICE (<ESCAPE> TO EXIT): ");
  Session next;
  next.WriteFile("DATA1.LIS", again.ReadFile("DATA1.LIS"));
  next.Run({"1"});
  const StockList& got = next.rs->list;
  EXPECT_EQ(got.PeriodCount, 11);
  EXPECT_EQ(got.PeriodDates[4], 870113);
  EXPECT_EQ(got.PeriodDates[5], FixtureDate(4));
  EXPECT_EQ(got.PriceTable[1][4], 7);
  EXPECT_EQ(got.PriceTable[3][4], 9);
  EXPECT_EQ(got.PriceTable[1][5], FixturePrice(1, 4));
}

}  // namespace
}  // namespace tarvex
