/*
 * Offers a two-line menu and shows the buy/sell analysis either on the screen for the current list
 * or on the printer for lists 1 to 3. Both ways run AnalyseList first, because the rows are read
 * from rs.analysis and the list, not computed here. Screen and printer share the row functions
 * through PrintTarget, so their columns stay alike. The printout loads each list into rs.list in
 * turn, replacing the one that was there.
 */
#include "analysis/buy_sell_reports.h"

#include <optional>
#include <string>

#include "analysis/analyse_list.h"
#include "base/conversions.h"
#include "base/failure.h"
#include "reports/high_low_last.h"
#include "screens/menu_screen.h"
#include "session/list_load_save.h"

namespace tarvex {

namespace {

// Differs from kHeader by one space before BETA. The first screen page uses this one; the second
// page and the printout use kHeader.
constexpr const char* kFirstHeader =
    "STOCK NAME           ACTION     TIME    PROJ     MEAN    LAST PRICE    BETA";
constexpr const char* kHeader =
    "STOCK NAME           ACTION     TIME    PROJ     MEAN    LAST PRICE     BETA";
constexpr const char* kUnderline =
    "----------           ------     ----   -------   ----    ----------    -----";
constexpr const char* kPrice = "###.##";
constexpr int kRowsPerPage = 15;

// The row of a stock from the action column on; the line ends after BETA.
void PrintResults(PrintTarget& out, const RunState& rs, int slot) {
  const AnalysisResults& ar = rs.analysis;
  out.PrintText(ar.ActionText[slot]);
  out.TabTo(34);
  out.PrintNumber(rs.list.Timeliness[slot]);
  // The mark stands before the projection as a literal of its field.
  out.PrintPrice(39, ar.ProjectionMark[slot] + kPrice, ar.ProjectedPrice[slot]);
  out.PrintPrice(49, kPrice, ar.MeanPrice[slot]);
  out.PrintPrice(59, kPrice, ar.LastPrice[slot]);
  out.TabTo(72);
  // The figure is in tenths of a per cent of the mean price: a dispersion of 0.0234 of the mean is
  // held as 23 and shown as 2.30. It stays 0 below seven priced periods, which gives NA.
  const float volatility = ar.VolatilityFigure[slot];
  if (volatility != 0) {
    out.PrintFormatted("##.##", volatility / 10.0);
  } else {
    out.PrintText("  NA");
  }
  out.EndLine();
}

void PrintNoPrices(PrintTarget& out) {
  out.PrintText("NO PRICES");
  out.EndLine();
}

void PrintNameColumn(PrintTarget& out, const RunState& rs, int slot) {
  out.PrintText(rs.list.StockNames[slot]);
  out.TabTo(22);
}

// Cursor to row 4 (hidden), then a header and the underline in yellow.
void ScreenHeader(Console& con, const char* header) {
  // Row 4 also holds the progress line of AnalyseList, so the header is written over it.
  con.MoveCursor(4, 1, false);
  con.SetColour(14, 0);
  con.PrintText(header);
  con.EndLine();
  con.PrintText(kUnderline);
  con.EndLine();
  con.SetColour(7, 0);
}

void ScreenReport(RunState& rs) {
  AnalyseList(rs);
  Console& con = rs.con;
  ScreenHeader(con, kFirstHeader);
  const int stocks = RoundToWhole(rs.list.StockCount);
  for (int i = 1; i <= stocks; ++i) {
    // A stock without prices has no results of its own (the slot may hold
    // another stock's from an earlier analysis): it reads as the printout.
    const bool priced = rs.analysis.PricedPeriods[i] != 0;
    const std::string& action = rs.analysis.ActionText[i];
    int colour = 7;
    if (priced && action == "SELL") colour = 12;
    if (priced && action == "BUY") colour = 9;
    con.SetColour(colour, 0);
    PrintNameColumn(con, rs, i);
    if (priced) {
      PrintResults(con, rs, i);
    } else {
      PrintNoPrices(con);
    }
    con.SetColour(7, 0);
    // The first 15 rows wait for a key before the screen is cleared; the header is then drawn
    // again for the rows from 16 on.
    if (i == kRowsPerPage) {
      con.SetColour(14, 0);
      con.EndLine();
      con.PrintText("PRESS ANY KEY TO CONTINUE.");
      con.MoveCursor(std::nullopt, std::nullopt, true);
      con.SetColour(7, 0);
      con.WaitKey();
      con.ClearScreen();
      ScreenHeader(con, kHeader);
    }
  }
  con.EndLine();
  con.PrintText("Press RETURN for (Menu); F1 for (Form Feed)");
  con.MoveCursor(std::nullopt, std::nullopt, true);
  con.WaitKey();
}

void PrintoutOfAllLists(RunState& rs) {
  StockList& list = rs.list;
  Printer& printer = rs.printer;
  list.AllListsMode = true;
  // The date is that of the list held on entry, read before list 1 is loaded over it.
  const int latest = RoundToWhole(list.PeriodCount);
  if (latest < 0 || latest >= kPeriods) throw RunFailure("Subscript out of range");
  const std::string date = DateText(list.PeriodDates[latest]);
  printer.TabTo(17);
  printer.PrintText("KORVADEN BUY/SELL ANALYSIS FOR " + date);
  printer.EndLine();
  printer.EndLine();

  // A list without a file prints as an empty list and the run goes on.
  list.CurrentList = 1;
  LoadListInRun(rs);
  for (;;) {
    // Has to follow each load: the rows below would otherwise show the results of the list before.
    AnalyseList(rs);
    printer.PrintText(kHeader);
    printer.EndLine();
    printer.PrintText(kUnderline);
    printer.EndLine();
    const int stocks = RoundToWhole(list.StockCount);
    for (int i = 1; i <= stocks; ++i) {
      PrintNameColumn(printer, rs, i);
      if (rs.analysis.PricedPeriods[i] == 0) {
        PrintNoPrices(printer);
      } else {
        PrintResults(printer, rs, i);
      }
    }
    for (int blank = 0; blank < 3; ++blank) printer.EndLine();
    ShowHighLowLast(rs);
    printer.FormFeed();
    // Tested after printing, so list 3 is printed too and no fourth load is tried.
    if (list.CurrentList >= 3) break;
    list.CurrentList = list.CurrentList + 1;
    LoadListInRun(rs);
  }
  // List 3 stays current; the menu follows.
  list.AllListsMode = false;
}

}  // namespace

void BuySellAnalysis(RunState& rs) {
  static const MenuScreen kAnalysisMenu{{{12, 20, "1) Analysis of present data list to Screen"},
                                         {13, 20, "2) Analysis of all data lists with Print out"}},
                                        {16, 23, "ENTER NUMBER OF DESIRED ANALYSIS: "}};
  rs.con.ClearScreen();
  // The answer need not be whole: exactly 1 gives the screen report, anything above 1 up to 2,
  // such as 1.5, the printout, and any other number returns without a report.
  const float choice = TextToNumber(AskMenuScreen(rs, kAnalysisMenu));
  if (choice == 1) {
    ScreenReport(rs);
  } else if (choice < 1 || choice > 2) {
    return;
  } else {
    PrintoutOfAllLists(rs);
  }
}

}  // namespace tarvex
