// The performance graph (main-menu 3): the selection screen and its
// answers, the scale and bars of the graph, its texts and keys.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/conversions.h"
#include "base/failure.h"
#include "reports/graph_scale.h"
#include "reports/performance_graph.h"
#include "run/control_transfers.h"
#include "session/list_load_save.h"
#include "support/screen_picture.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;

const std::string kTitle = "PERFORMANCE GRAPHS";
const std::string kPrompt = "ENTER # TO BE GRAPHED (<RETURN> TO EXIT):";
const std::string kMenuTitle = "[TARVEX MAIN MENU]";
// Character 221 is the left half block of the PC character set; the expected pictures below draw
// it as ▌.
constexpr unsigned char kHalfBlock = 221;

// Prices are indexed from 0 while periods count from 1, so prices[0] belongs to period 1. The two
// ratings default to 0, which the graph's third row prints as a plain 0.
struct TestStock {
  std::string name;
  std::vector<float> prices;  // periods 1..N
  float timeliness = 0;
  float eps = 0;
};

// Writes DATA1.LIS with the stocks given through the store's own save.
// Periods are dated from 01/01/87 unless dates are given.
void WriteList1(Session& s, const std::vector<TestStock>& stocks, int periods,
                std::vector<float> dates = {}) {
  // The list is built in a session of its own, so the session under test receives nothing but the
  // file and has to load it itself.
  Session scratch;
  StockList& sl = scratch.rs->list;
  sl.StockCount = static_cast<float>(stocks.size());
  sl.PeriodCount = static_cast<float>(periods);
  for (int p = 1; p <= periods; ++p) {
    // Five periods a month: the 1st, 7th, 13th, 19th and 25th.
    const int weekly = 870000 + (1 + (p - 1) / 5) * 100 + 1 + (p - 1) % 5 * 6;
    // Dates are YYMMDD numbers, small enough for a float to hold exactly. Period 7 gives month 1 +
    // 6/5 = 2 and day 1 + 1*6 = 7, so 870207. The formula yields real months up to period 60 only.
    // Dates passed in must cover every period, as they are read by p - 1.
    sl.PeriodDates[p] = dates.empty() ? static_cast<float>(weekly) : dates[p - 1];
  }
  for (std::size_t i = 0; i < stocks.size(); ++i) {
    const int slot = static_cast<int>(i) + 1;
    sl.StockNames[slot] = stocks[i].name;
    sl.Timeliness[slot] = stocks[i].timeliness;
    sl.EpsRank[slot] = stocks[i].eps;
    for (std::size_t p = 0; p < stocks[i].prices.size(); ++p) {
      // Both table indexes start at 1, hence the shift by one for slot and period. Periods without
      // a given price are not written here.
      sl.PriceTable[slot][p + 1] = stocks[i].prices[p];
    }
  }
  sl.CurrentList = 1;
  // A finished save leaves by throwing ToMainMenu, so the exception is the expected outcome, and
  // the file can be read after it.
  EXPECT_THROW(WriteList(*scratch.rs), ToMainMenu);
  s.WriteFile("DATA1.LIS", scratch.ReadFile("DATA1.LIS"));
}

// Each stock has two prices, so callers pass 2 as the number of periods.
std::vector<TestStock> FiveStocks() {
  return {{"ALPHA", {10, 11}},
          {"BETA", {20, 21}},
          {"GAMMA", {30, 31}},
          {"DELTA", {40, 41}},
          {"EPSILON", {50, 51}}};
}

// The prompt starts in column 19 and is 41 characters long, so it ends in column 59; after one
// blank the answer starts in column 61.
int ReplyColumn() { return 19 + static_cast<int>(kPrompt.size()) + 1; }

// A session showing the graph of the stock chosen by `answer`.
std::unique_ptr<Session> GraphOf(const std::vector<TestStock>& stocks, int periods,
                                 const std::string& answer, std::vector<float> dates = {}) {
  auto s = std::make_unique<Session>();
  WriteList1(*s, stocks, periods, std::move(dates));
  // The keys must come in this order: list 1, main-menu entry 3, then the answer, closed by ENTER.
  s->Run({"1", "3", answer, ENTER});
  return s;
}

// Searching backwards from position 0 can match only at the very start, which makes this a prefix
// test on the top row.
bool IsGraph(const Session& s) { return s.Row(1).rfind("STOCK: ", 0) == 0; }

TEST(PerformanceGraph, SelectionScreen) {
  Session s;
  WriteList1(s, FiveStocks(), 2);
  // No ENTER follows the 4, so the selection screen stays up with the answer still on its prompt
  // line.
  EXPECT_FALSE(s.Run({"1", "3", "4"}));

  EXPECT_EQ(s.Text(1, 30, 18), kTitle);
  EXPECT_EQ(s.At(1, 30).fg, 14);
  // The legend, the numbered overview in rows 5..14, then an empty row
  // and the prompt with its answer.
  EXPECT_TRUE(ScreenShows(s, 1, 16, R"(
                             PERFORMANCE GRAPHS


                   GRAPH LEGEND:     PRICES = VERTICAL LINES
     1 ALPHA                  11                       21
     2 BETA                   12                       22
     3 GAMMA                  13                       23
     4 DELTA                  14                       24
     5 EPSILON                15                       25
     6                        16                       26
     7                        17                       27
     8                        18                       28
     9                        19                       29
     10                       20                       30

                  ENTER # TO BE GRAPHED (<RETURN> TO EXIT): 4
)"));
  EXPECT_EQ(s.At(4, 20).fg, 7);
  // The yellow prompt on row 16; the answer echoes in yellow after a blank.
  EXPECT_EQ(s.At(16, 19).fg, 14);
  EXPECT_EQ(s.At(16, ReplyColumn()).ch, '4');
  EXPECT_EQ(s.At(16, ReplyColumn()).fg, 14);
  EXPECT_TRUE(s.rs->con.Screen().cursorVisible);
}

TEST(PerformanceGraph, NoPeriodsGivesTheNoticeAndTheMenu) {
  Session s;
  s.rs->list.StockCount = 2;
  s.rs->list.PeriodCount = 0;
  // Called directly, without menu or file: the return to the menu is then visible as the
  // ToMainMenu exception itself.
  EXPECT_THROW(GraphStockPerformance(*s.rs), ToMainMenu);
  EXPECT_TRUE(ScreenShows(s, 1, 4, R"(
                             PERFORMANCE GRAPHS


                               NO PRICES IN LIST
)"));
  EXPECT_EQ(s.backend.bells, 1);
  EXPECT_EQ(s.backend.pauses, std::vector<int>{1500});
}

// Answers at the prompt and the stock they graph.
TEST(PerformanceGraph, AnswersRoundToTheEvenNeighbour) {
  // Halves go to the even number: 1.5 and 2.5 both give stock 2, while 3.5 gives 4. Other
  // fractions go to the nearest, so 4.6 gives 5, and a leading blank does no harm.
  const struct {
    const char* answer;
    const char* name;
  } cases[] = {{"1", "ALPHA"},  {"2.5", "BETA"},    {"3.5", "DELTA"}, {"5", "EPSILON"},
               {" 4", "DELTA"}, {"4.6", "EPSILON"}, {"1.5", "BETA"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    Session s;
    WriteList1(s, FiveStocks(), 2);
    s.Run({"1", "3", c.answer, ENTER});
    // The 7 is the length of "STOCK: ", so exactly the label and the name are compared.
    EXPECT_EQ(s.Text(1, 1, 7 + std::string(c.name).size()), std::string("STOCK: ") + c.name);
  }
}

TEST(PerformanceGraph, BadAnswersGiveTheNoticeAndANewPromptBelow) {
  // With five stocks, 0 and 6 lie just outside the range, and 0.5 and 5.5 would round to exactly
  // those two. 1E39 is too large for a float, yet it has to end in the same notice as the rest and
  // not in a failure.
  for (const char* answer : {"0", "6", "30", "-1", "0.5", "ABC", "1E20", "1E39", "5.5"}) {
    SCOPED_TRACE(answer);
    Session s;
    WriteList1(s, FiveStocks(), 2);
    EXPECT_FALSE(s.Run({"1", "3", answer, ENTER}));
    // The notice has gone and the answer with it; the prompt stands again
    // one row below.
    EXPECT_TRUE(ScreenShows(s, 16, 17, R"(
                  ENTER # TO BE GRAPHED (<RETURN> TO EXIT):
                  ENTER # TO BE GRAPHED (<RETURN> TO EXIT):
)"));
    EXPECT_EQ(s.rs->con.CursorRow(), 17);
    EXPECT_EQ(s.rs->con.CursorColumn(), ReplyColumn());
    EXPECT_EQ(s.backend.pauses.back(), 1500);
    // This notice is silent, unlike the one for a list without periods, which rings once.
    EXPECT_EQ(s.backend.bells, 0);
    // The list was not redrawn.
    EXPECT_EQ(s.Text(5, 5, 8), " 1 ALPHA");
  }
}

TEST(PerformanceGraph, AGoodAnswerAfterBadOnesGraphs) {
  Session s;
  WriteList1(s, FiveStocks(), 2);
  // Two refusals in a row must leave nothing behind that affects the third answer.
  s.Run({"1", "3", "0", ENTER, "7", ENTER, "2", ENTER});
  EXPECT_EQ(s.Row(1).substr(0, 11), "STOCK: BETA");
}

TEST(PerformanceGraph, EmptyAnswerReturnsToTheMenu) {
  Session s;
  WriteList1(s, FiveStocks(), 2);
  s.Run({"1", "3", ENTER});
  EXPECT_EQ(s.Text(12, 23, 18), kMenuTitle);
}

TEST(PerformanceGraph, KeysOnTheGraph) {
  for (const std::string& key : {ENTER, std::string(" "), std::string("x"), std::string("Q")}) {
    Session s;
    WriteList1(s, FiveStocks(), 2);
    s.Run({"1", "3", "2", ENTER, key});
    // The key is reported by its code because ENTER has no printable form.
    EXPECT_EQ(s.Text(1, 30, 18), kTitle) << "key " << int(key[0]);
    // The prompt is back on row 16, its first position, so the selection screen was drawn afresh
    // and not continued below the old prompt.
    EXPECT_TRUE(ScreenShows(s, 16, 16, R"(
                  ENTER # TO BE GRAPHED (<RETURN> TO EXIT):
)"));
  }
  Session s;
  WriteList1(s, FiveStocks(), 2);
  // ESC is the one key tested here that skips the selection screen and goes straight to the menu.
  s.Run({"1", "3", "2", ENTER, ESC});
  EXPECT_EQ(s.Text(12, 23, 18), kMenuTitle);
}

TEST(PerformanceGraph, F1OnTheGraphSendsAFormFeedAndTheWaitGoesOn) {
  Session s;
  WriteList1(s, FiveStocks(), 2);
  EXPECT_FALSE(s.Run({"1", "3", "2", ENTER, F1}));
  EXPECT_EQ(s.Printer(), "\f\r\n");
  EXPECT_EQ(s.Text(25, 32, 14), "FORM FEED SENT");
  EXPECT_EQ(s.backend.bells, 1);
  // The graph still waits: ending the notice's line on row 25 scrolled it
  // up by one row, as the console does everywhere.
  EXPECT_TRUE(ScreenShows(s, 21, 23, R"(
     1234567890123456789012345678901234567890123456789012 -- Periods
              1         2         3         4         5
Press RETURN for (Graph); ESC for (Menu); Shift-PrtSc (Print); F1 (Form Feed)
)"));
  // The key hint moved from row 24 to row 23 with the scroll, and the cursor stands on the row
  // beneath it.
  EXPECT_EQ(s.rs->con.CursorRow(), 24);
}

// Top value and step, labels and bar heights.
struct ScaleCase {
  const char* what;
  std::vector<float> prices;
  float step;
  std::vector<int> heights;  // per period
};

TEST(PerformanceGraph, ScaleAndBars) {
  // The bar area has 18 rows. Every step here is the top divided by 18, rounded up: 251/18 = 13.9
  // gives 14. A height is price/step with halves rounded up: 250/14 = 17.9 gives 18, 100/14 = 7.1
  // gives 7, and 7/14 = 0.5 gives 1.
  const ScaleCase cases[] = {
      {"17.50: top 18, step 1, a bar of 18 cells", {17.50f, 3.00f}, 1, {18, 3}},
      {"18.00: top 19, step 2; halves go up", {18.00f, 1.00f, 5.00f, 3.00f}, 2, {9, 1, 3, 2}},
      {"250.00: top 251, step 14", {250.00f, 100.00f, 7.00f}, 14, {18, 7, 1}},
      {"all prices 0: top 1, step 1, no bars", {0, 0, 0}, 1, {0, 0, 0}},
      {"0.40 draws nothing, 0.50 one cell", {0.40f, 0.50f, 10.00f}, 1, {0, 1, 10}},
      {"the last price sets the top", {5.00f, 40.00f}, 3, {2, 13}},
      {"negative prices draw nothing", {-4.00f, 9.00f}, 1, {0, 9}},
  };
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    const int n = static_cast<int>(c.prices.size());
    WriteList1(s, {{"ALPHA", c.prices}}, n);
    s.Run({"1", "3", "1", ENTER});
    // Stops here if no graph came up, as the cell checks below would only bury the cause.
    ASSERT_TRUE(IsGraph(s)) << s.Dump();
    for (int r = 5; r <= 21; ++r) {
      // Row 21 stands for one step and row 5 for seventeen; with step 14 that is 14 up to 238. Row
      // 4, the eighteenth bar row, is not checked for a label.
      const std::string label = PlainNumber((22 - r) * c.step);
      EXPECT_EQ(s.Text(r, 1, static_cast<int>(label.size())), label) << "row " << r;
    }
    for (int j = 1; j <= n; ++j) {
      const int column = j + 5;
      for (int y = 4; y <= 21; ++y) {
        // A bar of height h fills rows 22 - h to 21. Height 18 reaches row 4, and height 0 gives
        // row 22, which the loop never visits.
        const bool bar = y >= 22 - c.heights[j - 1];
        EXPECT_EQ(s.At(y, column).ch == kHalfBlock, bar) << "period " << j << " row " << y;
      }
    }
    // Nothing stands right of the last period.
    for (int y = 4; y <= 21; ++y) EXPECT_EQ(s.At(y, n + 6).ch, ' ');
  }
}

TEST(PerformanceGraph, BarsCoverWideLabels) {
  // Top 10601, step 589: the top label 10013 reaches column 6, where the
  // first period's bar of 18 cells covers its last digit.
  auto s = GraphOf({{"ALPHA", {10600.00f, 589.00f}}}, 2, "1");
  // The label is 17*589 = 10013 behind a leading blank, six characters in all, so its last digit
  // falls in column 6.
  EXPECT_EQ(s->Text(5, 1, 5), " 1001");
  EXPECT_EQ(s->At(5, 6).ch, kHalfBlock);
  EXPECT_EQ(s->At(5, 7).ch, ' ');
  EXPECT_EQ(s->At(4, 6).ch, kHalfBlock);
  // One row lower, 16*589 = 9424 takes only five columns and stays whole beside the bar.
  EXPECT_EQ(s->Text(6, 1, 5), " 9424");
  // Period 2 costs exactly one step, 589/589 = 1, so its bar is the bottom cell alone.
  EXPECT_EQ(s->At(21, 7).ch, kHalfBlock);
  EXPECT_EQ(s->At(20, 7).ch, ' ');
}

TEST(PerformanceGraph, GraphTexts) {
  std::vector<float> prices(52);
  for (int j = 1; j <= 52; ++j) prices[j - 1] = static_cast<float>(j);
  auto s = GraphOf({{"WIDGETS INC", prices, 4, 85}}, 52, "1");

  EXPECT_TRUE(ScreenShows(*s, 1, 24, R"(
STOCK: WIDGETS INC        FIRST PRICE: 01/01/87   LAST PRICE: 11/07/87

                        TIMELINESS:  4       EPS RANK:  85

 51                                                   ▌▌▌
 48                                                ▌▌▌▌▌▌
 45                                             ▌▌▌▌▌▌▌▌▌
 42                                          ▌▌▌▌▌▌▌▌▌▌▌▌
 39                                       ▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌
 36                                    ▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌
 33                                 ▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌
 30                              ▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌
 27                           ▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌
 24                        ▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌
 21                     ▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌
 18                  ▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌
 15               ▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌
 12            ▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌
 9          ▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌
 6       ▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌
 3    ▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌▌
     1234567890123456789012345678901234567890123456789012 -- Periods
              1         2         3         4         5
Press RETURN for (Graph); ESC for (Menu); Shift-PrtSc (Print); F1 (Form Feed)
)"));
  EXPECT_EQ(s->At(3, 25).fg, 7);
  // Column 1 is the blank margin, 6 and 57 hold the first and last digit of the ruler, and 68 is
  // the final letter of "Periods", so the colour is checked across the row.
  for (int c : {1, 6, 57, 68}) EXPECT_EQ(s->At(22, c).fg, 14);
  // Column 15 holds the 1 that marks period 10, since period j stands in column j + 5.
  EXPECT_EQ(s->At(23, 15).fg, 14);
  EXPECT_EQ(s->At(24, 1).fg, 7);
  // Top 53, step 3: period 1 has no bar, period 2 one cell, period 52
  // seventeen cells in column 57, above the ruler's 2.
  EXPECT_EQ(s->At(21, 6).ch, ' ');
  EXPECT_EQ(s->At(21, 7).ch, kHalfBlock);
  EXPECT_EQ(s->At(20, 7).ch, ' ');
  EXPECT_EQ(s->At(5, 57).ch, kHalfBlock);
  EXPECT_EQ(s->At(4, 57).ch, ' ');
  EXPECT_EQ(s->At(22, 57).ch, '2');
  EXPECT_EQ(s->At(5, 57).fg, 7);
}

TEST(PerformanceGraph, DatesOfTheFirstAndLastPriceOfAtLeastPointOne) {
  const std::vector<float> dates = {870105, 870112, 870119, 870126, 870202};
  // For ALPHA, 0.05 and 0.09 are too small to count, so the first price is the 0.10 of period 2
  // and the last the 5.00 of period 3. LASTONLY has a single price, which must supply both dates.
  const std::vector<TestStock> stocks = {{"ALPHA", {0.05f, 0.10f, 5.00f, 0.09f, 0}},
                                         {"NOPRICES", {0, 0, 0, 0, 0}},
                                         {"LASTONLY", {0, 0, 0, 0, 2.00f}}};
  auto alpha = GraphOf(stocks, 5, "1", dates);
  EXPECT_EQ(alpha->Text(1, 27, 44), "FIRST PRICE: 01/12/87   LAST PRICE: 01/19/87");

  auto none = GraphOf(stocks, 5, "2", dates);
  EXPECT_TRUE(ScreenShows(*none, 1, 3, R"(
STOCK: NOPRICES           FIRST PRICE: NO DATE   LAST PRICE: NO DATE

                        TIMELINESS:  0       EPS RANK:  0
)"));

  auto last = GraphOf(stocks, 5, "3", dates);
  EXPECT_EQ(last->Text(1, 27, 44), "FIRST PRICE: 02/02/87   LAST PRICE: 02/02/87");
}

TEST(GraphScale, TopValueAndStep) {
  const struct {
    std::vector<float> prices;
    float top;
    float step;
  } cases[] = {
      {{17.50f}, 18, 1},
      {{18.00f}, 19, 2},
      {{250.00f}, 251, 14},
      {{0, 0}, 1, 1},
      {{36.00f}, 37, 3},
      {{35.99f}, 36, 2},
      {{53.00f}, 54, 3},
      {{-7.00f}, -6, 1},
      // Only prices above 0.1 raise the top; the last price starts it.
      {{0.10f, 0.05f}, 1, 1},
      {{0.05f, -3.00f}, -2, 1},
      {{90.00f, 0.05f}, 91, 6},
  };
  for (const auto& c : cases) {
    // The function takes a plain array and its length, with period 1 at index 0, unlike the list's
    // own price table.
    const GraphScale scale = ComputeGraphScale(c.prices.data(), static_cast<int>(c.prices.size()));
    // Exact comparison works because tops and steps are whole numbers. The top is the next whole
    // number above the deciding price, so 18.00 gives 19 and -7.00 gives -6; the step does not
    // fall below 1 even then.
    EXPECT_EQ(scale.top, c.top) << c.prices[0];
    EXPECT_EQ(scale.step, c.step) << c.prices[0];
  }
}

TEST(GraphScale, BarHeightRoundsHalvesUp) {
  EXPECT_EQ(BarHeight(0, 1), 0);
  EXPECT_EQ(BarHeight(0.49f, 1), 0);
  EXPECT_EQ(BarHeight(0.50f, 1), 1);
  // Halves go up here, 2.50 to 3, whereas the stock number typed at the prompt rounds 2.5 to the
  // even 2.
  EXPECT_EQ(BarHeight(2.50f, 1), 3);
  EXPECT_EQ(BarHeight(5.00f, 2), 3);
  // A negative price gives height 0, not a negative one, so it draws no cells.
  EXPECT_EQ(BarHeight(-3.00f, 1), 0);
  EXPECT_EQ(BarHeight(17.50f, 1), 18);
}

}  // namespace
}  // namespace tarvex
