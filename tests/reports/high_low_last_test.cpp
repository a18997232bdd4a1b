// The high-low-last table (main-menu 4 and the all-lists printout): the
// values of each stock, the row layout and colours, the keys, and the
// printer copy in a multi-list run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/failure.h"
#include "reports/high_low_last.h"
#include "run/control_transfers.h"
#include "session/list_load_save.h"
#include "support/screen_picture.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;

const std::string kTitle = "HI-LOW-LAST  PRICES";
const std::string kHeader =
    "STOCK          HI      LOW      LAST   |STOCK          HI      LOW      LAST";
const std::string kHint = "Press RETURN for (Menu); F1 for (Form Feed)";
const std::string kMenuTitle = "[TARVEX MAIN MENU]";

struct TestStock {
  int slot;
  std::string name;
  std::vector<float> prices;  // periods 1..N
};

void Fill(StockList& sl, int stockCount, int periods, const std::vector<TestStock>& stocks) {
  sl.StockCount = static_cast<float>(stockCount);
  sl.PeriodCount = static_cast<float>(periods);
  for (int p = 1; p <= periods; ++p) sl.PeriodDates[p] = static_cast<float>(870100 + p);
  for (const TestStock& t : stocks) {
    sl.StockNames[t.slot] = t.name;
    for (std::size_t p = 0; p < t.prices.size(); ++p) sl.PriceTable[t.slot][p + 1] = t.prices[p];
  }
}

// Writes DATA1.LIS through the store's own save.
void WriteList1(Session& s, int stockCount, int periods, const std::vector<TestStock>& stocks) {
  Session scratch;
  Fill(scratch.rs->list, stockCount, periods, stocks);
  scratch.rs->list.CurrentList = 1;
  EXPECT_THROW(WriteList(*scratch.rs), ToMainMenu);
  s.WriteFile("DATA1.LIS", scratch.ReadFile("DATA1.LIS"));
}

// One half of a row as the column table places it: the name from its first
// column, the three fields 12, 21 and 30 columns further on.
std::string Half(const std::string& name, const std::string& hi, const std::string& lo,
                 const std::string& last) {
  std::string s = name;
  s.resize(12, ' ');
  s += hi;
  s.resize(21, ' ');
  s += lo;
  s.resize(30, ' ');
  s += last;
  return s;
}

std::string LeftOnly(const std::string& left) {
  std::string s = left;
  s.resize(39, ' ');
  return s + "|";
}

std::string Both(const std::string& left, const std::string& right) {
  std::string s = left.empty() ? std::string() : LeftOnly(left);
  s.resize(40, ' ');
  return s + right;
}

const std::vector<TestStock> kWorkedStocks = {
    {1, "ALPHA", {0, 12.50f, 0, 10.25f, 11.00f}},
    {2, "BETA", {5.00f, 7.00f, 0, 0, 0}},
    {3, "NOPRICES", {0, 0, 0, 0, 0}},
    {4, "MIXED", {-3.00f, 2.00f, 0, 0, 0}},
    {5, "LONGNAMEOFSTOCK1", {1500.00f, 1200.00f, 0, 0, 0}},
    {6, "TENCHARSXX", {999.00f, 999.50f, 0, 0, 0}},
};

TEST(HighLowLast, WorkedStocksOnTheScreen) {
  Session s;
  WriteList1(s, 6, 5, kWorkedStocks);
  EXPECT_FALSE(s.Run({"1", "4"}));

  // Names cut to ten characters; values of four whole digits are shown
  // as whole numbers in their fields, a low of 1000 or more as well.
  EXPECT_TRUE(ScreenShows(s, 1, 23, R"(
                             HI-LOW-LAST  PRICES


STOCK          HI      LOW      LAST   |STOCK          HI      LOW      LAST

ALPHA        12.50    10.25    11.00   |
BETA          7.00     5.00     7.00   |
NOPRICES      0.00     0.00     0.00   |
MIXED         2.00     2.00     2.00   |
LONGNAMEOF    1500     1200     1200   |
TENCHARSXX  999.50   999.00   999.50   |











Press RETURN for (Menu); F1 for (Form Feed)
)"));
  EXPECT_EQ(s.At(1, 30).fg, 14);
  EXPECT_EQ(s.At(4, 1).fg, 7);
  EXPECT_EQ(s.At(23, 1).fg, 7);
  EXPECT_EQ(s.rs->con.CursorRow(), 23);
  EXPECT_EQ(s.rs->con.CursorColumn(), 1 + static_cast<int>(kHint.size()));
  EXPECT_TRUE(s.rs->con.Screen().cursorVisible);
  // Outside the all-lists printout nothing goes to the printer.
  EXPECT_EQ(s.Printer(), "");
}

TEST(HighLowLast, TwentyStocksFillBothColumnsAndRowsAlternateInColour) {
  std::vector<TestStock> stocks;
  for (int i = 1; i <= 20; ++i) {
    stocks.push_back({i, "STOCK " + std::to_string(i), {static_cast<float>(i), i + 0.25f}});
  }
  Session s;
  WriteList1(s, 20, 2, stocks);
  s.Run({"1", "4"});

  // Rows 6..15 of the table end after the bar.
  EXPECT_TRUE(ScreenShows(s, 6, 20, R"(
STOCK 1       1.25     1.00     1.25   |STOCK 16     16.25    16.00    16.25
STOCK 2       2.25     2.00     2.25   |STOCK 17     17.25    17.00    17.25
STOCK 3       3.25     3.00     3.25   |STOCK 18     18.25    18.00    18.25
STOCK 4       4.25     4.00     4.25   |STOCK 19     19.25    19.00    19.25
STOCK 5       5.25     5.00     5.25   |STOCK 20     20.25    20.00    20.25
STOCK 6       6.25     6.00     6.25   |
STOCK 7       7.25     7.00     7.25   |
STOCK 8       8.25     8.00     8.25   |
STOCK 9       9.25     9.00     9.25   |
STOCK 10     10.25    10.00    10.25   |
STOCK 11     11.25    11.00    11.25   |
STOCK 12     12.25    12.00    12.25   |
STOCK 13     13.25    13.00    13.25   |
STOCK 14     14.25    14.00    14.25   |
STOCK 15     15.25    15.00    15.25   |
)"));
  for (int r = 1; r <= 15; ++r) {
    const int colour = r % 2 == 1 ? 14 : 7;
    EXPECT_EQ(s.At(5 + r, 1).fg, colour) << r;
    EXPECT_EQ(s.At(5 + r, 40).fg, colour) << r;
    if (r <= 5) {
      EXPECT_EQ(s.At(5 + r, 76).fg, colour) << r;
    }
  }
}

TEST(HighLowLast, AnyKeyGoesToTheMenu) {
  for (const std::string& key : {ENTER, std::string("x"), std::string(" "), ESC}) {
    Session s;
    WriteList1(s, 6, 5, kWorkedStocks);
    s.Run({"1", "4", key});
    EXPECT_EQ(s.Text(12, 23, 18), kMenuTitle) << int(key[0]);
  }
}

TEST(HighLowLast, F1SendsAFormFeedAndTheWaitGoesOn) {
  Session s;
  WriteList1(s, 6, 5, kWorkedStocks);
  EXPECT_FALSE(s.Run({"1", "4", F1}));
  EXPECT_EQ(s.Printer(), "\f\r\n");
  EXPECT_EQ(s.Text(25, 32, 14), "FORM FEED SENT");
  // Still the table, scrolled up one row by the notice's line end.
  EXPECT_TRUE(ScreenShows(s, 1, 22, R"(


STOCK          HI      LOW      LAST   |STOCK          HI      LOW      LAST

ALPHA        12.50    10.25    11.00   |
BETA          7.00     5.00     7.00   |
NOPRICES      0.00     0.00     0.00   |
MIXED         2.00     2.00     2.00   |
LONGNAMEOF    1500     1200     1200   |
TENCHARSXX  999.50   999.00   999.50   |











Press RETURN for (Menu); F1 for (Form Feed)
)"));
}

TEST(HighLowLast, NoPeriodsGivesTheNotice) {
  for (bool mode : {false, true}) {
    Session s;
    s.rs->list.StockCount = 3;
    s.rs->list.PeriodCount = 0;
    s.rs->list.AllListsMode = mode;
    EXPECT_THROW(ShowHighLowLast(*s.rs), ToMainMenu);
    EXPECT_TRUE(ScreenShows(s, 1, 4, R"(
                             HI-LOW-LAST  PRICES


                               NO PRICES IN LIST
)"));
    EXPECT_EQ(s.backend.bells, 1);
    EXPECT_EQ(s.backend.pauses, std::vector<int>{1500});
    EXPECT_EQ(s.Printer(), "");
  }
}

// In a multi-list run the table goes to the printer as well, row by row,
// and the call returns at once (a wait would end the script-less session).
TEST(HighLowLast, AllListsModePrintsEveryRowAndReturns) {
  std::vector<TestStock> stocks = {
      {1, "ALPHA", {0, 12.50f, 11.00f}},
      {2, "", {1.00f, 1.00f, 1.00f}},  // left out, the right half stays
      {17, "RIGHT17", {4.00f, 6.00f, 5.00f}},
      {3, EmptySlotName, {}},  // both halves left out
      {18, EmptySlotName, {}},
      {25, "GHOST", {7.00f, 8.00f, 9.00f}},  // named, but above the count
      {16, "ABCDEFGHIJKLMNOPQ", {1000.00f, 999.99f, 0}},
  };
  for (int slot = 4; slot <= 15; ++slot)
    stocks.push_back({slot, "S" + std::to_string(slot), {2.00f}});
  for (int slot = 19; slot <= 20; ++slot) stocks.push_back({slot, "S" + std::to_string(slot), {}});
  Session s;
  Fill(s.rs->list, 20, 3, stocks);
  s.rs->list.AllListsMode = true;
  ASSERT_NO_THROW(ShowHighLowLast(*s.rs));
  s.rs->printer.Flush();  // the printout's end writes out what it gathered

  const std::string zero = "  0.00";
  std::vector<std::string> rows(16);
  rows[1] = Both(Half("ALPHA", " 12.50", " 11.00", " 11.00"),
                 Half("ABCDEFGHIJ", "  1000", "999.99", "999.99"));
  rows[2] = Both("", Half("RIGHT17", "  6.00", "  4.00", "  5.00"));
  rows[3] = "";
  for (int r = 4; r <= 15; ++r) {
    const std::string left = Half("S" + std::to_string(r), "  2.00", "  2.00", "  2.00");
    rows[r] = r + 15 <= 20 ? Both(left, Half("S" + std::to_string(r + 15), zero, zero, zero))
                           : LeftOnly(left);
  }
  rows[10] = Both(Half("S10", "  2.00", "  2.00", "  2.00"), Half("GHOST", zero, zero, zero));

  std::string printed = kHeader + "\r\n";
  for (int r = 1; r <= 15; ++r) printed += rows[r] + "\r\n";
  EXPECT_EQ(s.Printer(), printed);

  // The screen shows the same rows under the header and an empty row.
  // Row 2's left half is left out whole, its bar included.
  EXPECT_TRUE(ScreenShows(s, 4, 23, R"(
STOCK          HI      LOW      LAST   |STOCK          HI      LOW      LAST

ALPHA        12.50    11.00    11.00   |ABCDEFGHIJ    1000   999.99   999.99
                                        RIGHT17       6.00     4.00     5.00

S4            2.00     2.00     2.00   |S19           0.00     0.00     0.00
S5            2.00     2.00     2.00   |S20           0.00     0.00     0.00
S6            2.00     2.00     2.00   |
S7            2.00     2.00     2.00   |
S8            2.00     2.00     2.00   |
S9            2.00     2.00     2.00   |
S10           2.00     2.00     2.00   |GHOST         0.00     0.00     0.00
S11           2.00     2.00     2.00   |
S12           2.00     2.00     2.00   |
S13           2.00     2.00     2.00   |
S14           2.00     2.00     2.00   |
S15           2.00     2.00     2.00   |



)"));
  EXPECT_TRUE(s.backend.pauses.empty());
}

}  // namespace
}  // namespace tarvex
