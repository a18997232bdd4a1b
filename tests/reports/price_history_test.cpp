// Main-menu choice 7, the price history: its two menus, the selection
// prompts, bad selections, and the printout in groups of five on the
// printer (exact bytes, page breaks) and on the screen (exact rows, pauses).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/failure.h"
#include "run/control_transfers.h"
#include "session/list_load_save.h"
#include "support/screen_picture.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;

// Defined ahead of the printer strings below, because they are built from it at start-up and
// objects in one source file are initialised in the order of their definition.
const std::string kCrLf = "\r\n";
const std::string kContinue = "PRESS <ENTER> TO CONTINUE";
using Stocks = std::vector<int>;

// ---- the list the sessions load ---------------------------------------------

// Names differ in their first ten characters and run past them.
std::string NameOf(int s) {
  char text[32];
  std::snprintf(text, sizeof text, "S%02d HOLDINGS", s);
  return text;
}

// Exact in binary32 and within what a list file holds.
float PriceOf(int s, int p) { return static_cast<float>(s * 10 + p * 0.25); }

// Five periods a month in 1988.
float DateOf(int p) {
  // The number is yymmdd. Period 7 has (7 - 1) / 5 + 1 = 2 as month and 6 % 5 * 6 + 1 = 7 as day,
  // giving 880207. Days run over 1, 7, 13, 19 and 25, valid in any month, and months stay within
  // 12 up to period 60.
  return static_cast<float>(880000 + ((p - 1) / 5 + 1) * 100 + (p - 1) % 5 * 6 + 1);
}

// Must use the same month and day arithmetic as DateOf, since one fills the list and the other
// builds the expected lines. Period 7 gives 02/07/88.
std::string DateTextOf(int p) {
  char text[40];
  std::snprintf(text, sizeof text, "%02d/%02d/88", (p - 1) / 5 + 1, (p - 1) % 5 * 6 + 1);
  return text;
}

// The bytes of list 1 with `stocks` stocks over `periods` periods.
std::string ListBytes(int stocks, int periods) {
  Session scratch;
  StockList& sl = scratch.rs->list;
  sl.StockCount = static_cast<float>(stocks);
  sl.PeriodCount = static_cast<float>(periods);
  for (int s = 1; s <= 30; ++s) sl.StockNames[s] = s <= stocks ? NameOf(s) : EmptySlotName;
  for (int s = 1; s <= stocks; ++s) {
    for (int p = 1; p <= periods; ++p) sl.PriceTable[s][p] = PriceOf(s, p);
  }
  for (int p = 1; p <= periods; ++p) sl.PeriodDates[p] = DateOf(p);
  sl.CurrentList = 1;
  // WriteList leaves by throwing ToMainMenu even when it has saved, so the exception is the
  // expected outcome and the file can be read after it.
  EXPECT_THROW(WriteList(*scratch.rs), ToMainMenu);
  return scratch.ReadFile("DATA1.LIS");
}

// A session that loads that list and chooses main-menu 7.
void Prepare(Session& s, int stocks, int periods) {
  s.WriteFile("DATA1.LIS", ListBytes(stocks, periods));
  s.Keys({"1", "7"});
}

// Looks only at the menu's title, 18 cells from column 23 of row 12. After a run it tells whether
// the script ran out at the main menu or at an earlier prompt or wait.
bool AtMainMenu(const Session& s) { return s.Text(12, 23, 18) == "[TARVEX MAIN MENU]"; }

// ---- the expected lines ------------------------------------------------------

std::string NamesLine(const Stocks& group) {
  // Twelve blanks, then 13 columns a stock: ten of name and three blanks. Prices have the same
  // pitch but start after nine columns, so a price field ends three columns left of the end of its
  // name.
  std::string line(12, ' ');
  for (int s : group) line += NameOf(s).substr(0, 10) + "   ";
  return line;
}

// Eight columns of date, one blank, then for each stock a right-aligned field of ten with two
// decimals and three blanks. Stock 9 in period 3 is 9 * 10 + 0.75, printed as 90.75 behind five
// blanks of its field.
std::string PeriodLine(const Stocks& group, int p) {
  std::string line = DateTextOf(p) + " ";
  for (int s : group) {
    char field[32];
    std::snprintf(field, sizeof field, "%10.2f   ", static_cast<double>(PriceOf(s, p)));
    line += field;
  }
  return line;
}

std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

const std::string kPrinterTitle = std::string(29, ' ') + "STOCK PRICE HISTORY" + kCrLf;
const std::string kPrinterHeading = kCrLf + kPrinterTitle + kCrLf;
// A form feed followed by the same bytes as kPrinterHeading, so a new page opens with the title.
// When a break falls after the last group, that title is followed directly by kPrinterEnd.
const std::string kPageBreak = "\f" + kCrLf + kPrinterTitle + kCrLf;
const std::string kPrinterEnd = "\f" + kCrLf +
                                "\x1b"
                                "x0" +
                                kCrLf;

// A group takes periods + 2 lines: names, one line a period and a closing blank line. The blank
// line belongs to the group, so it also comes before a page break or the end.
std::string PrintedGroup(const Stocks& group, int periods) {
  std::string out = NamesLine(group) + kCrLf;
  for (int p = 1; p <= periods; ++p) out += PeriodLine(group, p) + kCrLf;
  return out + kCrLf;
}

Stocks Range(int first, int last) {
  Stocks out;
  for (int s = first; s <= last; ++s) out.push_back(s);
  return out;
}

// ---- the menus ------------------------------------------------------------------

TEST(PriceHistoryMenus, ModeMenuLayout) {
  Session s;
  Prepare(s, 12, 10);
  s.Run();
  // The standard window's frame, one cell outside rows 10..14, columns 17..64;
  // the rest of the screen is cleared.
  EXPECT_TRUE(ScreenShows(s, 1, 25, R"(








               ╓────────────────────────────────────────────────╖
               ║          1) ENTER NUMBER FOR ONE STOCK         ║
               ║          2) ENTER RANGE OF NUMBERS             ║
               ║          3) ENTER SELECTED STOCK NUMBERS       ║
               ║          4) EXIT BACK TO MAIN MENU             ║
               ║                                                ║
               ╙────────────────────────────────────────────────╜
                           ENTER DESIRED SELECTION:









)"));
  EXPECT_EQ(s.At(10, 27).fg, 7);
  EXPECT_NE(s.At(9, 16).ch, ' ');
  EXPECT_NE(s.At(15, 65).ch, ' ');
  EXPECT_EQ(s.rs->con.CursorRow(), 16);
  // The prompt starts at column 28 and has 25 characters with its trailing blank, so the answer is
  // read from column 53.
  EXPECT_EQ(s.rs->con.CursorColumn(), 53);
}

TEST(PriceHistoryMenus, EachModeHasItsPromptUnderTheTitleAndOverview) {
  struct {
    std::string mode;
    int column;
    std::string prompt;
  } cases[] = {
      {"1", 27, "ENTER ONE NUMBER TO PRINT: "},
      {"2", 25, "ENTER NUMBER RANGE (ie 12-20): "},
      {"3", 20, "ENTER SELECTED NUMBERS (ie 9,13,15,22): "},
  };
  for (const auto& c : cases) {
    Session s;
    Prepare(s, 12, 10);
    // The script ends after the mode answer, so the run stops at the selection prompt and the
    // screen can be examined there.
    s.Run({c.mode, ENTER});
    const int width = static_cast<int>(c.prompt.size());
    EXPECT_EQ(s.Text(18, c.column, width), c.prompt) << c.mode;
    EXPECT_EQ(s.rs->con.CursorRow(), 18) << c.mode;
    EXPECT_EQ(s.rs->con.CursorColumn(), c.column + width) << c.mode;
    EXPECT_EQ(s.At(1, 30).fg, 14);
    EXPECT_EQ(s.At(18, c.column).fg, 7);
    EXPECT_TRUE(ScreenShows(s, 1, 12, R"(
                             STOCK PRICE HISTORY

     1 S01 HOLDINGS           11 S11 HOLDINGS          21
     2 S02 HOLDINGS           12 S12 HOLDINGS          22
     3 S03 HOLDINGS           13                       23
     4 S04 HOLDINGS           14                       24
     5 S05 HOLDINGS           15                       25
     6 S06 HOLDINGS           16                       26
     7 S07 HOLDINGS           17                       27
     8 S08 HOLDINGS           18                       28
     9 S09 HOLDINGS           19                       29
     10 S10 HOLDINGS          20                       30
)"));
  }
}

// The mode is taken by its exact text: a blank before or after the 1, or a leading zero, is enough
// to leave for the main menu. The output menu differs, as it reads its answer as a number.
TEST(PriceHistoryMenus, OtherModeAnswersGoBackToTheMainMenu) {
  for (const std::string mode : {"4", "", " 1", "1 ", "5", "01"}) {
    Session s;
    Prepare(s, 12, 10);
    s.Run({mode, ENTER});
    EXPECT_TRUE(AtMainMenu(s)) << "\"" << mode << "\"\n" << s.Dump();
    EXPECT_EQ(s.Printer(), "");
  }
}

TEST(PriceHistoryMenus, NoPeriodsGiveTheNoticeWhateverTheMode) {
  // No list chosen: the store holds no periods.
  for (const std::string mode : {"1", "4"}) {
    Session s;
    // Answer 4 rings the bell too: missing periods are reported before the exit choice is
    // honoured.
    s.Run({ENTER, "7", mode, ENTER});
    EXPECT_TRUE(AtMainMenu(s)) << mode;
    EXPECT_EQ(s.backend.bells, 1) << mode;
    ASSERT_FALSE(s.backend.pauses.empty());
    EXPECT_EQ(s.backend.pauses.back(), 1500) << mode;
  }
}

TEST(PriceHistoryMenus, BadSelectionsReturnToTheModeMenu) {
  // Gives 31 numbers, one more than the 30 slots of a list. Each is 1 or 2 and thus within the
  // twelve stocks, so no single number is the reason for the refusal.
  const std::string tooMany = [] {
    std::string line = "1";
    for (int i = 0; i < 30; ++i) line += ",2";
    return line;
  }();
  // With twelve stocks loaded, the lines cover a reversed range, numbers below 1 or above 12, text
  // without a number and an empty place between commas. 4,13 shows that one bad number refuses the
  // whole line, its valid part included.
  struct {
    std::string mode;
    std::string line;
  } cases[] = {
      {"2", "20-12"}, {"2", "0-3"},  {"1", "13"},    {"1", "ABC"},
      {"3", "4,,5"},  {"3", "4,13"}, {"3", tooMany}, {"1", "0.5"},
  };
  for (const auto& c : cases) {
    Session s;
    Prepare(s, 12, 10);
    s.Run({c.mode, ENTER, c.line, ENTER});
    SCOPED_TRACE(c.line);
    EXPECT_TRUE(ScreenShows(s, 9, 18, R"(
               ╓────────────────────────────────────────────────╖
               ║          1) ENTER NUMBER FOR ONE STOCK         ║
               ║          2) ENTER RANGE OF NUMBERS             ║
               ║          3) ENTER SELECTED STOCK NUMBERS       ║
               ║          4) EXIT BACK TO MAIN MENU             ║
               ║                                                ║
               ╙────────────────────────────────────────────────╜
                           ENTER DESIRED SELECTION:


)"));
    ASSERT_FALSE(s.backend.pauses.empty());
    EXPECT_EQ(s.backend.pauses.back(), 1500) << c.line;
    EXPECT_EQ(s.Printer(), "");
  }

  // The menu then takes a fresh selection: the range 12-12 is stock 12 alone.
  Session s;
  Prepare(s, 12, 10);
  s.Run({"2", ENTER, "20-12", ENTER, "2", ENTER, "12-12", ENTER, "1", ENTER});
  EXPECT_TRUE(AtMainMenu(s));
  EXPECT_EQ(s.Printer(), kPrinterHeading + PrintedGroup({12}, 10) + kPrinterEnd);
}

TEST(PriceHistoryMenus, OutputMenuOverTheSelection) {
  Session s;
  Prepare(s, 12, 10);
  s.Run({"1", ENTER, "7", ENTER});
  // Drawn over the screen: the title, the overview outside the window and
  // the answered prompt stay.
  EXPECT_TRUE(ScreenShows(s, 1, 18, R"(
                             STOCK PRICE HISTORY

     1 S01 HOLDINGS           11 S11 HOLDINGS          21
     2 S02 HOLDINGS           12 S12 HOLDINGS          22
     3 S03 HOLDINGS           13                       23
     4 S04 HOLDINGS           14                       24
     5 S05 HOLDINGS           15                       25
     6 S06 HOLDINGS           16                       26
     7 S07 HOLD╓────────────────────────────────────────────────╖
     8 S08 HOLD║                                                ║
     9 S09 HOLD║          1) SELECT PRINTOUT TO PRINTER         ║
     10 S10 HOL║          2) SELECT PRINTOUT TO SCREEN          ║
               ║                                                ║
               ║                                                ║
               ╙────────────────────────────────────────────────╜
                           ENTER DESIRED SELECTION:

                          ENTER ONE NUMBER TO PRINT: 7
)"));
  EXPECT_EQ(s.rs->con.CursorColumn(), 53);
}

// A screen printout would stop at its closing wait, so reaching the main menu with an empty
// printer shows that neither output was made. 2.5 is refused although 1.5 counts as the printer.
TEST(PriceHistoryMenus, OutputChoicesOutsideOneToTwoPrintNothing) {
  for (const std::string choice : {"", "0", "3", "X", "2.5", "-1"}) {
    Session s;
    Prepare(s, 12, 10);
    s.Run({"1", ENTER, "7", ENTER, choice, ENTER});
    EXPECT_TRUE(AtMainMenu(s)) << choice;
    EXPECT_EQ(s.Printer(), "") << choice;
  }
  // Any choice from 1 up to, not including, 2 is the printer.
  Session s;
  Prepare(s, 12, 10);
  s.Run({"1", ENTER, "7", ENTER, "1.5", ENTER});
  EXPECT_TRUE(AtMainMenu(s));
  EXPECT_EQ(s.Printer(), kPrinterHeading + PrintedGroup({7}, 10) + kPrinterEnd);
}

// ---- the printer ----------------------------------------------------------------

TEST(PriceHistoryPrinter, EmptyLinePrintsAllTwelveInGroupsFiveFiveTwo) {
  Session s;
  Prepare(s, 12, 10);
  s.Run({"1", ENTER, ENTER, "1", ENTER});
  EXPECT_TRUE(AtMainMenu(s));
  // Three groups of ten periods reach 30 / 10 = 3, yet no page break is expected: the third group
  // has two stocks, and the break follows full groups of five. The page-break test has the case
  // with a full third group.
  EXPECT_EQ(s.Printer(), kPrinterHeading + PrintedGroup(Range(1, 5), 10) +
                             PrintedGroup(Range(6, 10), 10) + PrintedGroup({11, 12}, 10) +
                             kPrinterEnd);
}

TEST(PriceHistoryPrinter, ListInOneGroupInTheTypedOrder) {
  Session s;
  Prepare(s, 30, 3);
  // The stocks come out in the typed order, not sorted, and the comma at the end is ignored. An
  // empty place between two commas, as in 4,,5, is refused.
  s.Run({"3", ENTER, "22,9,15,13,", ENTER, "1", ENTER});
  EXPECT_EQ(s.Printer(), kPrinterHeading + PrintedGroup({22, 9, 15, 13}, 3) + kPrinterEnd);

  // Whatever the mode, the line is read by its content.
  Session t;
  Prepare(t, 30, 3);
  t.Run({"1", ENTER, "9,13,15,22", ENTER, "1", ENTER});
  EXPECT_EQ(t.Printer(), kPrinterHeading + PrintedGroup({9, 13, 15, 22}, 3) + kPrinterEnd);
  // The helpers are compared with literal text here, since the other expected printouts are
  // assembled from them and an error in a helper would otherwise only show as a mismatch with the
  // program.
  EXPECT_EQ(NamesLine({9, 13, 15, 22}),
            "            S09 HOLDIN   S13 HOLDIN   S15 HOLDIN   S22 HOLDIN   ");
  EXPECT_EQ(PeriodLine({9}, 3), "01/13/88      90.75   ");
}

TEST(PriceHistoryPrinter, PageBreakWhenTheGroupsReachThirtyLines) {
  // 30 stocks make six full groups; a page holds 30 / PeriodCount groups.
  struct {
    int periods;
    // The quotient is not cut to a whole number: with integer division 7 periods would break after
    // group 4 and 8 periods after group 3. The count starts again after a break, so 10 periods
    // break after 3 and 6, and 8 periods break just once in six groups.
    std::vector<int> breaksAfter;
  } cases[] = {
      {7, {5}},                  // 5 >= 30/7, 4 is not
      {6, {5}},                  // exactly 5
      {8, {4}},                  // 4 >= 3.75
      {10, {3, 6}},              // the last group breaks too, before the end
      {31, {1, 2, 3, 4, 5, 6}},  // every group
      {2, {}},                   // 15 groups would fit
  };
  for (const auto& c : cases) {
    Session s;
    Prepare(s, 30, c.periods);
    s.Run({"2", ENTER, ENTER, "1", ENTER});
    std::string expected = kPrinterHeading;
    for (int g = 1; g <= 6; ++g) {
      expected += PrintedGroup(Range(5 * g - 4, 5 * g), c.periods);
      for (int b : c.breaksAfter) {
        if (b == g) expected += kPageBreak;
      }
    }
    expected += kPrinterEnd;
    EXPECT_EQ(s.Printer(), expected) << c.periods << " periods";
    EXPECT_TRUE(AtMainMenu(s));
  }
}

TEST(PriceHistoryPrinter, ShortNamesUndatedPeriodsAndWideValues) {
  // The store filled directly (no list chosen), for values no list file holds.
  Session s;
  StockList& sl = s.rs->list;
  sl.StockCount = 3;
  sl.PeriodCount = 2;
  // Names are cut at ten characters but not padded, so after AB the next name starts eight columns
  // early; the empty name adds just its three blanks.
  sl.StockNames[1] = "AB";
  sl.StockNames[2] = "LONGER NAME HERE";
  sl.StockNames[3] = "";
  // The undated period prints as / 0/0 and is still filled to eight columns, which keeps its
  // prices in line with the dated row below.
  sl.PeriodDates[1] = 0;
  sl.PeriodDates[2] = 880620;
  sl.PriceTable[1][1] = 0;
  sl.PriceTable[2][1] = -1.5f;
  // With two decimals this takes exactly the ten characters of the field. 12345678 would take
  // eleven, and the expected row shows it without decimals, right-aligned in the same ten.
  sl.PriceTable[3][1] = 1234567;
  sl.PriceTable[1][2] = 12345678;
  sl.PriceTable[2][2] = 0.5f;
  sl.PriceTable[3][2] = 999.996f;  // rounds up to 1000.00
  s.Run({ENTER, "7", "2", ENTER, "1-3", ENTER, "1", ENTER});
  EXPECT_TRUE(AtMainMenu(s));
  EXPECT_EQ(s.Printer(),
            "\r\n"
            "                             STOCK PRICE HISTORY\r\n"
            "\r\n"
            "            AB   LONGER NAM      \r\n"
            "/ 0/0          0.00        -1.50   1234567.00   \r\n"
            "06/20/88   12345678         0.50      1000.00   \r\n"
            "\r\n"
            "\f\r\n"
            "\x1bx0\r\n");
}

// ---- the screen -------------------------------------------------------------------

// Rows `first`.. of the screen hold these lines, trailing blanks aside.
void ExpectRows(const Session& s, int first, const std::vector<std::string>& lines,
                const std::string& where) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int row = first + static_cast<int>(i);
    EXPECT_EQ(s.Row(row), TrimRight(lines[i])) << where << ", row " << row << "\n" << s.Dump();
  }
}

std::vector<std::string> PeriodLines(const Stocks& group, int from, int to) {
  std::vector<std::string> out;
  for (int p = from; p <= to; ++p) out.push_back(PeriodLine(group, p));
  return out;
}

// A session on the screen printout, stopped at the wait after `enters` ENTERs.
void RunToWait(Session& s, int stocks, int periods, const std::string& selection, int enters) {
  Prepare(s, stocks, periods);
  s.Keys({"2", ENTER, selection, ENTER, "2", ENTER});
  for (int i = 0; i < enters; ++i) s.Keys({ENTER});
  s.Run();
}

TEST(PriceHistoryScreen, OneGroupThenEnterForTheMenu) {
  Session s;
  RunToWait(s, 2, 2, "", 0);
  ExpectRows(s, 1,
             {std::string(29, ' ') + "STOCK PRICE HISTORY", "", NamesLine({1, 2}),
              PeriodLine({1, 2}, 1), PeriodLine({1, 2}, 2), "", ""},
             "one group");
  EXPECT_EQ(s.At(1, 30).fg, 7);
  // The wait before the menu shows no prompt, so row 25 stays blank here, where no earlier wait
  // has written on it.
  EXPECT_EQ(s.Row(25), "");
  EXPECT_EQ(s.rs->con.CursorRow(), 7);
  EXPECT_EQ(s.rs->con.CursorColumn(), 1);
  EXPECT_EQ(s.Printer(), "");

  Session t;
  RunToWait(t, 2, 2, "", 1);
  EXPECT_TRUE(AtMainMenu(t));
}

TEST(PriceHistoryScreen, TenPeriodsPauseAfterEverySecondGroup) {
  const std::string press = std::string(26, ' ') + kContinue;
  // First wait: after the second group (2 >= 20/10), none after the first.
  {
    Session s;
    RunToWait(s, 12, 10, "1-12", 0);
    // The title, its blank line, the names line and period 1 have scrolled off. Nine period lines,
    // a blank, the names, ten period lines and three blanks make the 24 rows above the prompt.
    std::vector<std::string> rows = PeriodLines(Range(1, 5), 2, 10);
    rows.push_back("");
    rows.push_back(NamesLine(Range(6, 10)));
    for (const std::string& line : PeriodLines(Range(6, 10), 1, 10)) rows.push_back(line);
    rows.insert(rows.end(), {"", "", ""});
    ExpectRows(s, 1, rows, "after group 2");
    EXPECT_EQ(s.Row(25), press);
    EXPECT_EQ(s.At(25, 27).fg, 7);
    EXPECT_EQ(s.rs->con.CursorRow(), 24);
  }
  // Second wait: the last group of two, then the wait before the menu.
  {
    Session s;
    RunToWait(s, 12, 10, "1-12", 1);
    // Period 10 of the second group has moved up from row 21 to row 8. From there 1 + 3 + 1 + 10 +
    // 2 lines reach row 24.
    std::vector<std::string> rows = {PeriodLine(Range(6, 10), 10), "", "", "", NamesLine({11, 12})};
    for (const std::string& line : PeriodLines({11, 12}, 1, 10)) rows.push_back(line);
    rows.insert(rows.end(), {"", ""});
    ExpectRows(s, 8, rows, "last group");
    EXPECT_EQ(s.Row(25), press);  // row 25 keeps the old prompt
    EXPECT_FALSE(AtMainMenu(s));
  }
  Session s;
  RunToWait(s, 12, 10, "1-12", 2);
  EXPECT_TRUE(AtMainMenu(s));
  EXPECT_EQ(s.Printer(), "");
}

TEST(PriceHistoryScreen, FiftyTwoPeriodsPauseInsideAndAfterEveryGroup) {
  const Stocks groups[] = {Range(1, 5), Range(6, 10), {11, 12}};
  const std::string press = std::string(26, ' ') + kContinue;
  // Each group: waits after period lines 20 and 40, each followed by a fresh
  // names line, then after the group (1 >= 20/52); the last group, partial,
  // ends in the wait before the menu.
  for (int enters = 0; enters < 9; ++enters) {
    Session s;
    RunToWait(s, 12, 52, "", enters);
    const Stocks& group = groups[enters / 3];
    const std::string where = "wait " + std::to_string(enters + 1);
    EXPECT_EQ(s.Row(25), press) << where;
    switch (enters % 3) {
      case 0:
      case 1: {
        const int last = enters % 3 == 0 ? 20 : 40;
        std::vector<std::string> rows = {NamesLine(group)};
        for (const std::string& line : PeriodLines(group, last - 19, last)) rows.push_back(line);
        rows.insert(rows.end(), {"", ""});
        ExpectRows(s, 2, rows, where);
        break;
      }
      case 2: {
        std::vector<std::string> rows = {NamesLine(group)};
        for (const std::string& line : PeriodLines(group, 41, 52)) rows.push_back(line);
        rows.push_back("");
        rows.push_back("");
        // The group-end wait writes its prompt; the last wait does not.
        ExpectRows(s, enters == 8 ? 10 : 9, rows, where);
        break;
      }
    }
    EXPECT_FALSE(AtMainMenu(s)) << where;
  }
  Session s;
  RunToWait(s, 12, 52, "", 9);
  EXPECT_TRUE(AtMainMenu(s));
}

}  // namespace
}  // namespace tarvex
