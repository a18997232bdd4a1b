// Main-menu choice 5: the choice screen, the colour table of the current
// list with its pages, and the printout of all three lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "base/failure.h"
#include "reports/high_low_last.h"
#include "run/control_transfers.h"
#include "session/list_load_save.h"
#include "store/list_file.h"
#include "support/price_fixture.h"
#include "support/screen_picture.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;

const std::string kCrLf = "\r\n";
// This is the header of the printout and of the second screen page, 76 columns wide with BETA
// starting in column 73. The first screen page puts BETA one column further left, so its header
// ends in column 75 and must not be compared with this text.
const std::string kHeader =
    "STOCK NAME           ACTION     TIME    PROJ     MEAN    LAST PRICE     BETA";
const std::string kUnderline =
    "----------           ------     ----   -------   ----    ----------    -----";
const std::string kClosing = "Press RETURN for (Menu); F1 for (Form Feed)";
const std::string kMenuTitle = "[TARVEX MAIN MENU]";

// Texts placed at 1-based columns with blanks between them.
std::string Line(std::initializer_list<std::pair<int, std::string>> parts) {
  std::string out;
  for (const auto& [column, text] : parts) {
    // The text grows with blanks up to the cell before the column, so after "FLAT" a part for
    // column 22 first widens the line to 21 characters. A resize can also shorten: the parts must
    // come in rising column order without overlap, or the end of an earlier text is cut off.
    // Columns start at 1.
    out.resize(static_cast<std::size_t>(column - 1), ' ');
    out += text;
  }
  return out;
}

// Expands runs of equal prices, oldest first: {{2, 0}, {10, 20}} becomes two zeros and then ten
// prices of 20. A 0 stands for a period without a price, which is why the expected means below
// leave the zeros out.
std::vector<float> Prices(std::initializer_list<std::pair<int, float>> runs) {
  std::vector<float> out;
  for (const auto& [n, price] : runs) out.insert(out.end(), static_cast<std::size_t>(n), price);
  return out;
}

// Input for one slot of a list. The prices are stored oldest first, and MakeList lines their end
// up with the list's last period, so a stock can be put into a list with fewer periods than it has
// prices.
struct Stock {
  std::string name;
  std::vector<float> prices;  // periods 1..n
  float eps, timeliness;
};

// Twelve periods.
const Stock kFlat{"FLAT", Prices({{2, 0}, {10, 20}}), 70, 3};
const Stock kDrop{"DROP", Prices({{2, 0}, {9, 20}, {1, 10}}), 70, 4};
// Has the prices of kDrop and differs in timeliness alone, 3 in place of 4. That one step turns
// SELL into CONS A SELL and brings a B$ projection, so the pair pins down what timeliness does to
// a falling stock.
const Stock kDropTimely{"DROP THREE", Prices({{2, 0}, {9, 20}, {1, 10}}), 70, 3};
const Stock kFall{"FALL", Prices({{5, 40}, {7, 20}}), 70, 3};
// With twelve periods and nine leading zeros, three prices are left. Both ratings are 0 so that
// the test can see whether a default is put in for the timeliness.
const Stock kThree{"THREE", Prices({{9, 0}, {3, 20}}), 0, 0};
// The jump from 1 to 999 and back gives a beta too wide for its column. The name is the longest
// one here and still has to leave ACTION in column 22.
const Stock kWide{"WIDE SWING CORP", Prices({{5, 0}, {5, 1}, {1, 999}, {1, 1}}), 70, 3};
const Stock kNone{"NONE", Prices({{12, 0}}), 70, 5};

// The rows these stocks get.
const std::string kFlatRow = Line({{1, "FLAT"},
                                   {22, "HOLD/WAIT"},
                                   {34, " 3 "},
                                   {39, "--  0.00"},
                                   {49, " 20.00"},
                                   {59, " 20.00"},
                                   {72, "  NA"}});
// The mean covers the priced periods alone: (9 x 20 + 10) / 10 = 19.00. Dividing by all twelve
// periods would give 15.83.
const std::string kDropRow = Line({{1, "DROP"},
                                   {22, "SELL"},
                                   {34, " 4 "},
                                   {39, "--  0.00"},
                                   {49, " 19.00"},
                                   {59, " 10.00"},
                                   {72, " 5.50"}});
const std::string kDropTimelyRow = Line({{1, "DROP THREE"},
                                         {22, "CONS A SELL"},
                                         {34, " 3 "},
                                         {39, "B$  9.50"},
                                         {49, " 19.00"},
                                         {59, " 10.00"},
                                         {72, " 5.50"}});
// All twelve periods are priced here, so the mean is (5 x 40 + 7 x 20) / 12 = 28.33.
const std::string kFallRow = Line({{1, "FALL"},
                                   {22, "BUY"},
                                   {34, " 3 "},
                                   {39, "--  0.00"},
                                   {49, " 28.33"},
                                   {59, " 20.00"},
                                   {72, "10.90"}});
// Fewer than seven prices: timeliness not defaulted, sold at 20 root 3.
const std::string kThreeRow = Line({{1, "THREE"},
                                    {22, "HOLD/WAIT"},
                                    {34, " 0 "},
                                    {39, "S$ 34.63"},
                                    {49, " 20.00"},
                                    {59, " 20.00"},
                                    {72, "  NA"}});
// A volatility of 1072 does not fit "##.##".
const std::string kWideRow = Line({{1, "WIDE SWING CORP"},
                                   {22, "SELL"},
                                   {34, " 3 "},
                                   {39, "--  0.00"},
                                   {49, "143.57"},
                                   {59, "  1.00"},
                                   {72, "%107.20"}});
// Without prices the row ends after the action text: no timeliness, projection, mean, last price
// or beta follows, although the stock has a timeliness of 5.
const std::string kNoneRow = Line({{1, "NONE"}, {22, "NO PRICES"}});

// Builds a list in memory from the stocks in the order given, the first one in slot 1. CurrentList
// is not set here; ListFile sets it before it saves.
StockList MakeList(const std::vector<Stock>& stocks, int periods, float latestDate) {
  StockList sl;
  sl.StockCount = static_cast<float>(stocks.size());
  sl.PeriodCount = static_cast<float>(periods);
  // The last period gets exactly latestDate, the date the report headings show. The earlier ones
  // are the number lowered by 7 for each step back, without regard to month ends: for 880318
  // period 11 is 880311. They serve as distinct values, not as calendar dates.
  for (int p = 1; p <= periods; ++p) sl.PeriodDates[p] = latestDate - 7 * (periods - p);
  for (std::size_t i = 0; i < stocks.size(); ++i) {
    const int slot = static_cast<int>(i) + 1;
    const Stock& s = stocks[i];
    sl.StockNames[slot] = s.name;
    sl.EpsRank[slot] = s.eps;
    sl.Timeliness[slot] = s.timeliness;
    // The latest prices fill the periods; a history longer than the list
    // loses its oldest prices.
    const int offset = periods - static_cast<int>(s.prices.size());
    for (std::size_t p = 0; p < s.prices.size(); ++p) {
      // With twelve prices in a list of three periods the offset is -9, so the tenth price lands
      // in period 1 and the first nine fall below 1 and are skipped. With fewer prices than
      // periods the offset is positive, and the leading periods keep what a new StockList holds.
      const int period = static_cast<int>(p) + 1 + offset;
      if (period >= 1) sl.PriceTable[slot][period] = s.prices[p];
    }
  }
  return sl;
}

// The bytes of the list saved as list `list`.
std::string ListFile(const StockList& content, int list) {
  // A session of its own does the saving, so the bytes come from the program's own writer and the
  // session under test starts without any trace of this list.
  Session maker;
  maker.rs->list = content;
  // The number has to be set after the copy, since the assignment above replaces the whole list,
  // its CurrentList included.
  maker.rs->list.CurrentList = list;
  // WriteList leaves by throwing ToMainMenu even when the save succeeds, so the exception is the
  // normal way out and must be caught before the file is read. EXPECT is needed in place of ASSERT
  // because this function returns a value.
  EXPECT_THROW(WriteList(*maker.rs), ToMainMenu);
  return maker.ReadFile(ListFileName(list));
}

// Checks the columns from 1 to length against one foreground colour on background 0. ASSERT ends
// this helper at the first wrong cell, which keeps one bad row from giving dozens of messages; the
// calling test goes on.
void ExpectRowColour(const Session& s, int row, int length, int fg) {
  for (int c = 1; c <= length; ++c) {
    ASSERT_EQ(s.At(row, c).fg, fg) << "row " << row << " column " << c;
    ASSERT_EQ(s.At(row, c).bg, 0) << "row " << row << " column " << c;
  }
}

// Tells the menu by its title at row 12, column 23. The width of 18 is the length of kMenuTitle
// and has to change with it.
bool MenuShown(const Session& s) { return s.Text(12, 23, 18) == kMenuTitle; }

// ---- choice screen ------------------------------------------------------------

TEST(BuySellChoice, ScreenTexts) {
  Session s;
  s.WriteFile("DATA1.LIS", ListFile(MakeList({kFlat}, 12, 880318), 1));
  // The first key picks list 1 at the start and the second is the menu choice; neither takes
  // ENTER. The script ends while the program waits for the answer, so the checks see the screen
  // with the question still open.
  s.Run({"1", "5"});
  // Inside the standard window.
  EXPECT_EQ(s.Text(12, 20, 42), "1) Analysis of present data list to Screen");
  EXPECT_EQ(s.Text(13, 20, 44), "2) Analysis of all data lists with Print out");
  EXPECT_EQ(s.Row(16), Line({{23, "ENTER NUMBER OF DESIRED ANALYSIS:"}}));
  EXPECT_EQ(s.rs->con.CursorRow(), 16);
  // The prompt fills columns 23 to 55 and a blank follows, which puts the answer in column 57.
  EXPECT_EQ(s.rs->con.CursorColumn(), 57);
}

// The number is judged as typed, before any cut to a whole one: 2.5 goes back to the menu although
// cutting it would give 2. The empty answer and the letter end up where 0 does.
TEST(BuySellChoice, AnswersOutsideOneToTwoGoBackToTheMenu) {
  for (const std::string answer : {"0", "", "3", "2.5", "-1", "X"}) {
    SCOPED_TRACE("answer '" + answer + "'");
    Session s;
    s.WriteFile("DATA1.LIS", ListFile(MakeList({kFlat}, 12, 880318), 1));
    s.Run({"1", "5", answer, ENTER});
    EXPECT_TRUE(MenuShown(s)) << s.Dump();
    // An empty action text shows that no analysis ran before the return to the menu. Checking the
    // menu alone would miss one that had run unseen.
    EXPECT_EQ(s.rs->analysis.ActionText[1], "");
    EXPECT_EQ(s.Printer(), "");
  }
}

// Together with the refused 2.5 this fixes the ranges: exactly 1 gives the screen report, and a
// value above 1 and up to 2 gives the printout.
TEST(BuySellChoice, OneAndAHalfStartsThePrintout) {
  Session s;
  // The printout loads all three lists, so all three files must exist. The same bytes will do, as
  // the checks look at the heading and at the list the run stopped on.
  const std::string list = ListFile(MakeList({kFlat}, 12, 880318), 1);
  s.WriteFile("DATA1.LIS", list);
  s.WriteFile("DATA2.LIS", list);
  s.WriteFile("DATA3.LIS", list);
  s.Run({"1", "5", "1.5", ENTER});
  EXPECT_NE(s.Printer().find("KORVADEN BUY/SELL ANALYSIS FOR 03/18/88"), std::string::npos);
  EXPECT_EQ(s.rs->list.CurrentList, 3);
}

// ---- screen report ------------------------------------------------------------

TEST(BuySellScreen, RowsColumnsAndColours) {
  Session s;
  s.WriteFile("DATA1.LIS",
              ListFile(MakeList({kFlat, kDrop, kFall, kThree, kWide, kNone}, 12, 880318), 1));
  // Slot 6 held a sell from an earlier analysis; without prices it is not
  // shown as one.
  s.rs->analysis.ActionText[6] = "SELL";
  s.Run({"1", "5", "1", ENTER});

  EXPECT_TRUE(ScreenShows(s, 1, 13, R"(
                          STOCK BUY/SELL ANALYSIS


STOCK NAME           ACTION     TIME    PROJ     MEAN    LAST PRICE    BETA
----------           ------     ----   -------   ----    ----------    -----
FLAT                 HOLD/WAIT    3   --  0.00   20.00     20.00         NA
DROP                 SELL         4   --  0.00   19.00     10.00        5.50
FALL                 BUY          3   --  0.00   28.33     20.00       10.90
THREE                HOLD/WAIT    0   S$ 34.63   20.00     20.00         NA
WIDE SWING CORP      SELL         3   --  0.00  143.57      1.00       %107.20
NONE                 NO PRICES

Press RETURN for (Menu); F1 for (Form Feed)
)"));
  ExpectRowColour(s, 4, 75, 14);
  ExpectRowColour(s, 5, 76, 14);
  // The colour follows the action: 9 for a buy, 12 for a sell and 7 for the rest. The last row
  // must be 7 although slot 6 was given a stale SELL above, so a row coloured from the kept result
  // alone would fail here.
  const std::vector<std::pair<std::string, int>> rows = {
      {kFlatRow, 7}, {kDropRow, 12}, {kFallRow, 9}, {kThreeRow, 7}, {kWideRow, 12}, {kNoneRow, 7}};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int row = 6 + static_cast<int>(i);
    SCOPED_TRACE("row " + std::to_string(row));
    // The check stops at the last character of the row's text; the colour of the blanks behind it
    // is left open.
    ExpectRowColour(s, row, static_cast<int>(rows[i].first.size()), rows[i].second);
  }
  ExpectRowColour(s, 13, static_cast<int>(kClosing.size()), 7);
  EXPECT_EQ(s.rs->con.CursorRow(), 13);
  EXPECT_EQ(s.rs->con.CursorColumn(), static_cast<int>(kClosing.size()) + 1);
  EXPECT_TRUE(s.rs->con.Screen().cursorVisible);
  // The defaults of the engine stay in memory; nothing is saved.
  EXPECT_EQ(s.rs->list.Timeliness[4], 0);
  // The file is compared with a freshly saved list byte for byte, so any write by the report that
  // altered the content would show.
  EXPECT_EQ(s.ReadFile("DATA1.LIS"),
            ListFile(MakeList({kFlat, kDrop, kFall, kThree, kWide, kNone}, 12, 880318), 1));
}

TEST(BuySellScreen, AnyKeyAtTheEndGoesToTheMenuAndF1FeedsAForm) {
  // The key after ENTER answers the closing line. RETURN is the one it names, but an ordinary
  // letter and ESC lead to the menu as well.
  for (const std::string& key : std::vector<std::string>{ENTER, "x", ESC}) {
    Session s;
    s.WriteFile("DATA1.LIS", ListFile(MakeList({kFlat}, 12, 880318), 1));
    s.Run({"1", "5", "1", ENTER, key});
    EXPECT_TRUE(MenuShown(s)) << s.Dump();
  }
  // F1 is the exception and needs its own session: it must reach the printer and leave the report
  // on the screen.
  Session s;
  s.WriteFile("DATA1.LIS", ListFile(MakeList({kFlat}, 12, 880318), 1));
  s.Run({"1", "5", "1", ENTER, F1});
  // The form feed is sent and the wait goes on (the script ends in it).
  EXPECT_EQ(s.Printer(), "\f\r\n");
  EXPECT_FALSE(MenuShown(s));
  EXPECT_NE(s.Dump().find(kClosing), std::string::npos);
}

// Copies of kFlat that differ in name alone. The running number in the name shows which stock a
// row belongs to and where a page was cut.
std::vector<Stock> FlatStocks(int n) {
  std::vector<Stock> stocks;
  for (int i = 1; i <= n; ++i) {
    Stock st = kFlat;
    st.name = "FLAT " + std::to_string(i);
    stocks.push_back(st);
  }
  return stocks;
}

// A page holds fifteen stocks, in rows 6 to 20, with the prompt in row 22. The sixteenth is kFall,
// whose colour and figures cannot be mistaken for those of a flat stock left over from page one.
TEST(BuySellScreen, SixteenStocksMakeTwoPages) {
  std::vector<Stock> stocks = FlatStocks(15);
  stocks.push_back(kFall);
  const std::string file = ListFile(MakeList(stocks, 12, 880318), 1);

  Session first;
  first.WriteFile("DATA1.LIS", file);
  first.Run({"1", "5", "1", ENTER});
  EXPECT_TRUE(ScreenShows(first, 1, 23, R"(
                          STOCK BUY/SELL ANALYSIS


STOCK NAME           ACTION     TIME    PROJ     MEAN    LAST PRICE    BETA
----------           ------     ----   -------   ----    ----------    -----
FLAT 1               HOLD/WAIT    3   --  0.00   20.00     20.00         NA
FLAT 2               HOLD/WAIT    3   --  0.00   20.00     20.00         NA
FLAT 3               HOLD/WAIT    3   --  0.00   20.00     20.00         NA
FLAT 4               HOLD/WAIT    3   --  0.00   20.00     20.00         NA
FLAT 5               HOLD/WAIT    3   --  0.00   20.00     20.00         NA
FLAT 6               HOLD/WAIT    3   --  0.00   20.00     20.00         NA
FLAT 7               HOLD/WAIT    3   --  0.00   20.00     20.00         NA
FLAT 8               HOLD/WAIT    3   --  0.00   20.00     20.00         NA
FLAT 9               HOLD/WAIT    3   --  0.00   20.00     20.00         NA
FLAT 10              HOLD/WAIT    3   --  0.00   20.00     20.00         NA
FLAT 11              HOLD/WAIT    3   --  0.00   20.00     20.00         NA
FLAT 12              HOLD/WAIT    3   --  0.00   20.00     20.00         NA
FLAT 13              HOLD/WAIT    3   --  0.00   20.00     20.00         NA
FLAT 14              HOLD/WAIT    3   --  0.00   20.00     20.00         NA
FLAT 15              HOLD/WAIT    3   --  0.00   20.00     20.00         NA

PRESS ANY KEY TO CONTINUE.

)"));
  ExpectRowColour(first, 22, 26, 14);
  EXPECT_EQ(first.rs->con.CursorRow(), 22);
  EXPECT_EQ(first.rs->con.CursorColumn(), 27);
  EXPECT_TRUE(first.rs->con.Screen().cursorVisible);

  // The screen can be looked at only where a script ends, so page two takes a new session that
  // repeats the keys and adds one more to pass the prompt.
  Session second;
  second.WriteFile("DATA1.LIS", file);
  second.Run({"1", "5", "1", ENTER, " "});
  // The second page has no title, but its header stays in rows 4 and 5 and the stocks start in row
  // 6 again. The picture runs to row 25 to prove that nothing of the first page is left below.
  // BETA stands one column further right than on page one.
  EXPECT_TRUE(ScreenShows(second, 1, 25, R"(



STOCK NAME           ACTION     TIME    PROJ     MEAN    LAST PRICE     BETA
----------           ------     ----   -------   ----    ----------    -----
FALL                 BUY          3   --  0.00   28.33     20.00       10.90

Press RETURN for (Menu); F1 for (Form Feed)

















)"));
  ExpectRowColour(second, 4, 76, 14);
  ExpectRowColour(second, 6, 76, 9);
}

// The break follows the fifteenth stock without a look at whether another one comes. With exactly
// fifteen, the second page therefore has its header, no stock rows, and the closing line in row 7.
TEST(BuySellScreen, FifteenStocksStillBreakThePage) {
  const std::string file = ListFile(MakeList(FlatStocks(15), 12, 880318), 1);
  Session first;
  first.WriteFile("DATA1.LIS", file);
  first.Run({"1", "5", "1", ENTER});
  EXPECT_TRUE(ScreenShows(first, 20, 22, R"(
FLAT 15              HOLD/WAIT    3   --  0.00   20.00     20.00         NA

PRESS ANY KEY TO CONTINUE.
)"));

  Session second;
  second.WriteFile("DATA1.LIS", file);
  second.Run({"1", "5", "1", ENTER, "k"});
  EXPECT_TRUE(ScreenShows(second, 4, 7, R"(
STOCK NAME           ACTION     TIME    PROJ     MEAN    LAST PRICE     BETA
----------           ------     ----   -------   ----    ----------    -----

Press RETURN for (Menu); F1 for (Form Feed)
)"));
}

// The last ENTER passes the prompt of page one. After the thirtieth stock the closing line comes
// at once in row 22, where a page prompt would stand, so a full second page leads to no empty
// third one.
TEST(BuySellScreen, ThirtyStocksFillBothPages) {
  const std::string file = ListFile(MakeList(FlatStocks(30), 12, 880318), 1);
  Session s;
  s.WriteFile("DATA1.LIS", file);
  s.Run({"1", "5", "1", ENTER, ENTER});
  EXPECT_TRUE(ScreenShows(s, 6, 22, R"(
FLAT 16              HOLD/WAIT    3   --  0.00   20.00     20.00         NA
FLAT 17              HOLD/WAIT    3   --  0.00   20.00     20.00         NA
FLAT 18              HOLD/WAIT    3   --  0.00   20.00     20.00         NA
FLAT 19              HOLD/WAIT    3   --  0.00   20.00     20.00         NA
FLAT 20              HOLD/WAIT    3   --  0.00   20.00     20.00         NA
FLAT 21              HOLD/WAIT    3   --  0.00   20.00     20.00         NA
FLAT 22              HOLD/WAIT    3   --  0.00   20.00     20.00         NA
FLAT 23              HOLD/WAIT    3   --  0.00   20.00     20.00         NA
FLAT 24              HOLD/WAIT    3   --  0.00   20.00     20.00         NA
FLAT 25              HOLD/WAIT    3   --  0.00   20.00     20.00         NA
FLAT 26              HOLD/WAIT    3   --  0.00   20.00     20.00         NA
FLAT 27              HOLD/WAIT    3   --  0.00   20.00     20.00         NA
FLAT 28              HOLD/WAIT    3   --  0.00   20.00     20.00         NA
FLAT 29              HOLD/WAIT    3   --  0.00   20.00     20.00         NA
FLAT 30              HOLD/WAIT    3   --  0.00   20.00     20.00         NA

Press RETURN for (Menu); F1 for (Form Feed)
)"));
}

TEST(BuySellScreen, ListWithoutPeriodsGivesTheNotice) {
  Session s;
  // This text is written by hand as a list that loads but has no periods. The run therefore gets
  // as far as the analysis, which rings once, pauses for 1500 and returns to the menu.
  s.WriteFile("DATA1.LIS", "++\r\n 2  0 \r\n");
  s.Run({"1", "5", "1", ENTER});
  EXPECT_EQ(s.backend.bells, 1);
  // The last pause is the one to check, since pauses from earlier in the run, such as the title's,
  // are recorded in the same place.
  EXPECT_EQ(s.backend.pauses.back(), 1500);
  EXPECT_TRUE(MenuShown(s));
}

// ---- printout of all lists ----------------------------------------------------

struct ThreeLists {
  // The lists differ in stocks, length and latest date, so a table or heading taken from the wrong
  // list cannot match. List 2 has three periods, which leaves kThree with just its three prices of
  // 20.
  ThreeLists() {
    files[0] = ListFile(MakeList({kFlat, kDrop, kFall, kWide}, 12, 880318), 1);
    files[1] = ListFile(MakeList({kThree, kNone}, 3, 880620), 2);
    files[2] = ListFile(MakeList({kDropTimely}, 12, 880401), 3);
  }
  void WriteTo(Session& s) const {
    for (int n = 1; n <= 3; ++n) s.WriteFile(ListFileName(n), files[n - 1]);
  }
  // What the high-low-last table of list n puts on the printer in a
  // multi-list run.
  std::string HighLowLast(int n) const {
    Session s;
    WriteTo(s);
    RunState& rs = *s.rs;
    rs.list.FillConstantTables();
    // This must be set before LoadList. Outside a multi-list run a load ends by throwing
    // ToMainMenu, and the table below would never be reached.
    rs.list.AllListsMode = true;
    rs.list.CurrentList = n;
    LoadList(rs);
    // The expected text comes from the report's own code, so the printout tests check where this
    // table stands and that it belongs to the right list, not what it says.
    ShowHighLowLast(rs);
    rs.printer.Flush();  // the printout's end writes out what it gathered
    return s.Printer();
  }
  // List n is kept at index n - 1.
  std::string files[3];
};

// One list's table as printed: header, underline, the rows, and then three empty lines that part
// it from the high-low-last table.
std::string Table(const std::vector<std::string>& rows) {
  std::string out = kHeader + kCrLf + kUnderline + kCrLf;
  for (const std::string& r : rows) out += r + kCrLf;
  return out + kCrLf + kCrLf + kCrLf;
}

TEST(BuySellPrintout, ThreeListsInTurn) {
  const ThreeLists lists;
  Session s;
  lists.WriteTo(s);
  // The user works on list 2: the heading carries its latest date.
  s.Run({"2", "5", "2", ENTER});

  // The heading is printed once, ahead of list 1, yet carries the date of list 2, so the date must
  // be taken before the run loads its first list. For each list the table, its high-low-last table
  // and a form feed follow. The whole output is compared, so a stray or missing line end fails
  // too.
  const std::string expected = Line({{17, "KORVADEN BUY/SELL ANALYSIS FOR 06/20/88"}}) + kCrLf +
                               kCrLf + Table({kFlatRow, kDropRow, kFallRow, kWideRow}) +
                               lists.HighLowLast(1) + "\f\r\n" + Table({kThreeRow, kNoneRow}) +
                               lists.HighLowLast(2) + "\f\r\n" + Table({kDropTimelyRow}) +
                               lists.HighLowLast(3) + "\f\r\n";
  EXPECT_EQ(s.Printer(), expected);

  // List 3 stays current, and the menu works on it.
  const StockList& sl = s.rs->list;
  EXPECT_EQ(sl.CurrentList, 3);
  EXPECT_EQ(sl.StockCount, 1);
  EXPECT_EQ(sl.StockNames[1], "DROP THREE");
  // The flag and the slot offset must be back at their resting values, or later menu choices would
  // still act as part of a multi-list run.
  EXPECT_FALSE(sl.AllListsMode);
  EXPECT_EQ(sl.SlotOffset, 0);
  EXPECT_TRUE(MenuShown(s));
  EXPECT_EQ(s.Text(24, 25, 33), "ENTER CHOICE (<ESCAPE> TO EXIT): ");
  // The files are not rewritten.
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(s.ReadFile(ListFileName(n)), lists.files[n - 1]);
  }
}

// List 1 is printed in full, with its form feed, before list 2 is found to have no periods. List 3
// is good but is never reached, and list 2 stays current.
TEST(BuySellPrintout, StopsAtAListWithoutPeriods) {
  const ThreeLists lists;
  Session s;
  lists.WriteTo(s);
  // This has to come after WriteTo, which would otherwise put the good list 2 back.
  s.WriteFile("DATA2.LIS", "++\r\n 2  0 \r\n");
  s.Run({"1", "5", "2", ENTER});
  EXPECT_EQ(s.Printer(), Line({{17, "KORVADEN BUY/SELL ANALYSIS FOR 03/18/88"}}) + kCrLf + kCrLf +
                             Table({kFlatRow, kDropRow, kFallRow, kWideRow}) +
                             lists.HighLowLast(1) + "\f\r\n");
  EXPECT_EQ(s.backend.bells, 1);
  EXPECT_EQ(s.backend.pauses.back(), 1500);
  EXPECT_EQ(s.rs->list.CurrentList, 2);
  EXPECT_FALSE(s.rs->list.AllListsMode);
  EXPECT_EQ(s.rs->list.SlotOffset, 0);
  EXPECT_TRUE(MenuShown(s));
}

// Here the failure comes from the load and not from the analysis. The pages of lists 1 and 2 are
// already out, and the multi-list state must be cleared on this way out as well.
TEST(BuySellPrintout, StopsAtAListThatCannotBeLoaded) {
  const ThreeLists lists;
  Session s;
  lists.WriteTo(s);
  s.WriteFile("DATA3.LIS", "NOT A LIST\r\n");
  s.Run({"1", "5", "2", ENTER});
  EXPECT_EQ(s.backend.bells, 1);
  // List 3 is current without names: none of list 2's stay behind.
  EXPECT_EQ(s.rs->list.StockCount, 0);
  EXPECT_EQ(s.rs->list.StockNames[1], "----");
  const std::string printed = s.Printer();
  EXPECT_NE(printed.find(Table({kThreeRow, kNoneRow})), std::string::npos);
  EXPECT_EQ(printed.find("DROP THREE"), std::string::npos);
  // The output ends with the form feed of list 2, so nothing was printed for list 3 before its
  // load failed.
  EXPECT_EQ(printed.substr(printed.size() - 3), "\f\r\n");
  EXPECT_EQ(s.rs->list.CurrentList, 3);
  EXPECT_FALSE(s.rs->list.AllListsMode);
  EXPECT_EQ(s.rs->list.SlotOffset, 0);
  EXPECT_TRUE(MenuShown(s));
}

TEST(BuySellPrintout, PrinterThatCannotBeWrittenEndsInTheMenu) {
  const ThreeLists lists;
  Session s;
  lists.WriteTo(s);
  // The spool cannot be opened: a directory stands in its place.
  std::filesystem::create_directory(s.dir / "LPT1.PRN");
  s.Run({"1", "5", "2", ENTER});
  EXPECT_TRUE(MenuShown(s)) << s.Dump();
  EXPECT_FALSE(s.rs->list.AllListsMode);
  EXPECT_EQ(s.rs->list.SlotOffset, 0);
  EXPECT_EQ(s.rs->list.CurrentList, 1);
  // The menu still works on the list: choice 5 again shows its table.
  Session again;
  lists.WriteTo(again);
  std::filesystem::create_directory(again.dir / "LPT1.PRN");
  // The first three answers repeat the failing printout. The rest are typed at the menu it falls
  // back to, which shows that the program still takes choices and that the screen report needs no
  // printer.
  again.Run({"1", "5", "2", ENTER, "5", "1", ENTER});
  EXPECT_EQ(again.Row(6), kFlatRow);
}

}  // namespace
}  // namespace tarvex

namespace tarvex {
namespace {

using namespace tarvex::testing;

// A price out of range that a list file brought in stops the analysis: the
// failure names the list, the stock and the period on row 24 before the
// menu shows again.
TEST(BuySellScreen, APriceOutOfRangeIsNamedOnRow24) {
  Session s;
  // The message is overwritten when the menu returns, so the final screen cannot prove it was
  // shown. Keeping a copy of the screen at every pause makes it possible to look back.
  s.backend.keepPauseScreens = true;
  StockList sl;
  FillFixture(sl, 3, 10);
  // The value is put into the table and saved with the list, so it reaches the program through the
  // file and not through a price prompt.
  sl.PriceTable[2][3] = 1e30f;
  s.WriteFile("DATA1.LIS", SavedBytes(sl));
  s.Run({"1", "5", "1", ENTER});
  bool named = false;
  // All kept screens are searched, because other pauses leave screens here too and the position of
  // this one in the row is not part of the test.
  for (const ScreenModel& screen : s.backend.pauseScreens) {
    if (screen.RowText(24).starts_with(
            "PRICE OUT OF RANGE: LIST 1, STOCK 2 (BRAVO INC-BCD), PERIOD 3 (01/11/87)")) {
      named = true;
    }
  }
  EXPECT_TRUE(named) << s.Dump();
  EXPECT_TRUE(MenuShown(s)) << s.Dump();
}

}  // namespace
}  // namespace tarvex
