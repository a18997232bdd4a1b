#include "reports/price_history.h"

#include <optional>
#include <string>
#include <vector>

#include "base/conversions.h"
#include "reports/price_history_selection.h"
#include "run/control_transfers.h"
#include "screens/menu_screen.h"
#include "screens/notices.h"
#include "screens/stock_overview.h"

namespace tarvex {

namespace {

const char* const kTitle = "STOCK PRICE HISTORY";
const char* const kContinue = "PRESS <ENTER> TO CONTINUE";
const char* const kPricePattern = "#######.##";
// ESC x 0: letter-quality printing off, sent at the end of the printout.
const char kQualityOff[] = {27, 120, 48};

// Groups on one printed page, and period lines of a screen page.
constexpr float kPrinterLines = 30;
// Serves two counts: the period lines within one group before a pause, and, divided by the period
// count, the groups that fill a screen.
constexpr float kScreenLines = 20;
constexpr int kGroupSize = 5;

// Where the printout goes: the screen pauses for ENTER, the printer does not.
struct Output {
  // `screen` must agree with `target`: when it is false, PrintGroups sends its form feeds straight
  // to rs.printer, not through `target`.
  RunState& rs;
  PrintTarget& target;
  bool screen;
};

void WaitForEnter(RunState& rs) {
  rs.con.MoveCursor(25, 27);
  rs.con.PrintText(kContinue);
  rs.con.EndLine();
  rs.con.ReadLine("");
}

// The first ten characters of each name, three blanks after each.
void NamesLine(Output& out, const std::vector<int>& selection, int first, int last) {
  // A price is ten characters wide with three blanks after it, so columns step by 13; a name cut
  // to ten characters with its three blanks steps the same.
  out.target.TabTo(13);
  for (int q = first; q <= last; ++q) {
    out.target.PrintText(LeftPart(out.rs.list.StockNames[selection[q]], 10));
    out.target.PrintText("   ");
  }
  out.target.EndLine();
}

// One group: list positions first..last (0-based), at most five stocks.
void PrintGroup(Output& out, const std::vector<int>& selection, int first, int last) {
  const StockList& list = out.rs.list;
  NamesLine(out, selection, first, last);
  const int periods = RoundToWhole(list.PeriodCount);
  int periodLines = 0;
  for (int j = 1; j <= periods; ++j) {
    out.target.PrintText(DateText(list.PeriodDates[j]));
    out.target.TabTo(10);
    for (int q = first; q <= last; ++q) {
      out.target.PrintPrice(out.target.Column(), kPricePattern, list.PriceTable[selection[q]][j]);
      out.target.PrintText("   ");
    }
    out.target.EndLine();
    if (out.screen) {
      periodLines += 1;
      if (periodLines == kScreenLines) {
        WaitForEnter(out.rs);
        periodLines = 0;
        NamesLine(out, selection, first, last);
      }
    }
  }
  out.target.EndLine();
}

// The title line: at column 30 and ended.
void TitleLine(PrintTarget& target) {
  target.TabTo(30);
  target.PrintText(kTitle);
  target.EndLine();
}

void PrintGroups(Output& out, const std::vector<int>& selection) {
  const float periodCount = out.rs.list.PeriodCount;
  const int count = static_cast<int>(selection.size());
  const int fullGroups = count / kGroupSize;
  int groupsOnPage = 0;
  for (int g = 0; g < fullGroups; ++g) {
    PrintGroup(out, selection, g * kGroupSize, g * kGroupSize + kGroupSize - 1);
    groupsOnPage += 1;
    if (out.screen) {
      if (groupsOnPage >= kScreenLines / periodCount) {
        WaitForEnter(out.rs);
        groupsOnPage = 0;
      }
    } else if (groupsOnPage >= kPrinterLines / periodCount) {
      out.rs.printer.FormFeed();
      TitleLine(out.target);
      out.target.EndLine();
      groupsOnPage = 0;
    }
  }
  if (count % kGroupSize != 0) PrintGroup(out, selection, fullGroups * kGroupSize, count - 1);

  if (out.screen) {
    out.rs.con.ReadLine("");
  } else {
    out.rs.printer.FormFeed();
    out.rs.printer.SendBytes(std::string_view(kQualityOff, sizeof kQualityOff));
    out.rs.printer.EndLine();
  }
}

const MenuScreen kModeMenu{{{10, 27, "1) ENTER NUMBER FOR ONE STOCK"},
                            {11, 27, "2) ENTER RANGE OF NUMBERS"},
                            {12, 27, "3) ENTER SELECTED STOCK NUMBERS"},
                            {13, 27, "4) EXIT BACK TO MAIN MENU"}},
                           {16, 28, "ENTER DESIRED SELECTION: "}};

const MenuScreen kOutputMenu{
    {{11, 27, "1) SELECT PRINTOUT TO PRINTER"}, {12, 27, "2) SELECT PRINTOUT TO SCREEN"}},
    {16, 28, "ENTER DESIRED SELECTION: "}};

// The mode menu and the selection, until a good selection is typed. No
// value when the user leaves for the main menu.
std::optional<std::vector<int>> ChooseStocks(RunState& rs) {
  Console& con = rs.con;
  for (;;) {
    con.ClearScreen();
    const std::string mode = AskMenuScreen(rs, kModeMenu);

    con.ClearScreen();
    con.MoveCursor(std::nullopt, std::nullopt, false);
    con.SetColour(14, 0);
    TitleLine(con);
    con.SetColour(7, 0);
    con.EndLine();
    if (rs.list.PeriodCount == 0) {
      con.EndLine();
      NoPricesNotice(rs);
    }
    ShowStockOverview(rs);

    // The mode only chooses the prompt; the answer is read by its content.
    std::string line;
    if (mode == "1") {
      con.MoveCursor(18, 27);
      line = con.ReadLine("ENTER ONE NUMBER TO PRINT: ");
    } else if (mode == "2") {
      con.MoveCursor(18, 25);
      line = con.ReadLine("ENTER NUMBER RANGE (ie 12-20): ");
    } else if (mode == "3") {
      con.MoveCursor(18, 20);
      line = con.ReadLine("ENTER SELECTED NUMBERS (ie 9,13,15,22): ");
    } else {
      return std::nullopt;
    }

    if (auto selection = ParseSelection(line, rs.list.StockCount)) return selection;
    // The notice erases the answer's row from the mode menu's reply column.
    BadSelectionNotice(rs, kModeMenu.ReplyColumn());
  }
}

}  // namespace

void PrintPriceHistory(RunState& rs) {
  Console& con = rs.con;
  const std::optional<std::vector<int>> selection = ChooseStocks(rs);
  if (!selection) {
    MainMenu(rs);
    return;
  }

  const float outputChoice = TextToNumber(AskMenuScreen(rs, kOutputMenu));
  if (outputChoice < 1 || outputChoice > 2) {
    MainMenu(rs);
    return;
  }

  if (outputChoice == 2) {
    con.ClearScreen();
    TitleLine(con);
    con.EndLine();
    Output out{rs, con, true};
    PrintGroups(out, *selection);
  } else {
    rs.printer.EndLine();
    TitleLine(rs.printer);
    rs.printer.EndLine();
    Output out{rs, rs.printer, false};
    PrintGroups(out, *selection);
  }
  MainMenu(rs);
}

}  // namespace tarvex
