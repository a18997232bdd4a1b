/*
 * Draws the main menu over the stock overview, waits for a key and runs the feature chosen. One
 * call serves one choice: when the feature returns, so does ShowMainMenu, and RunProgram calls it
 * again for a fresh screen. Features may also leave by throwing a control transfer, which passes
 * through here to RunProgram.
 */
#include "app/main_menu.h"

#include "analysis/buy_sell_reports.h"
#include "analysis/market_indicators.h"
#include "analysis/stock_sort.h"
#include "app/printout_hand_off.h"
#include "app/start_up.h"
#include "base/failure.h"
#include "maintenance/edit_menu.h"
#include "maintenance/eps_timeliness.h"
#include "prices/price_update.h"
#include "reports/high_low_last.h"
#include "reports/performance_graph.h"
#include "reports/price_history.h"
#include "run/control_transfers.h"
#include "screens/notices.h"
#include "screens/stock_overview.h"
#include "screens/window_presets.h"

namespace tarvex {

namespace {

// The digit in each text must match its case in RunChoice, as nothing else ties them together. The
// drawing loop counts to ten by itself, so a new entry needs that bound changed too.
const char* const kMenuLines[] = {
    "0 - UPDATE MARKET INDICATORS",
    "1 - ADD,DELETE-EDIT MENU",
    "2 - UPDATE STOCK PRICES",
    "3 - GRAPH STOCK PERFORMANCE",
    "4 - HIGH - LOW - LAST",
    "5 - BUY/SELL ANALYSIS",
    "6 - SORT STOCKS",
    "7 - PRINT PRICE HISTORY",
    "8 - SWITCH/PRINT STOCK LIST",
    "9 - ENTER/UPDATE EPS & TIMELINESS",
};

void RunChoice(RunState& rs, FeatureStates& features, char digit) {
  switch (digit) {
    case '0': UpdateMarketIndicators(rs, false); break;
    case '1': EditMenu(rs); break;
    // The import state belongs to RunProgram, so it outlasts this visit to the menu.
    case '2': UpdateStockPrices(rs, features.import); break;
    case '3': GraphStockPerformance(rs); break;
    case '4': ShowHighLowLast(rs); break;
    case '5': BuySellAnalysis(rs); break;
    case '6': SortStocks(rs); break;
    case '7': PrintPriceHistory(rs); break;
    case '8': SelectStockList(rs); break;
    case '9': EnterEpsAndTimeliness(rs); break;
    default: break;
  }
}

}  // namespace

void ShowMainMenu(RunState& rs, FeatureStates& features) {
  EndMultiListRun(rs);
  Console& con = rs.con;
  con.SetColour(7, 0);
  con.ClearScreen();
  ShowStockOverview(rs);
  DrawPresetWindow(con, MainMenuWindow());
  con.SetColour(7, 0);
  for (int i = 0; i < 10; ++i) {
    // Entries 0 to 9 fill rows 13 to 22, clear of the prompt on row 24 and the printout note on
    // row 25.
    con.MoveCursor(13 + i, 25);
    con.PrintText(kMenuLines[i]);
  }
  // A note shown here pauses the run and changes the colour, so the prompt sets its own position
  // and colour afterwards.
  HandOffPrintout(rs);
  con.MoveCursor(24, 25, true);
  con.SetColour(14, 0);
  con.PrintText("ENTER CHOICE (<ESCAPE> TO EXIT): ");
  con.MoveCursor(std::nullopt, std::nullopt, true);
  con.SetColour(7, 0);
  for (;;) {
    const Key key = con.WaitKey();
    // The length test keeps a longer key text that begins with a digit from counting as a choice.
    const bool digit = key.size() == 1 && key[0] >= '0' && key[0] <= '9';
    // A refused key (ENTER among them) is not echoed: echoing ENTER on
    // row 24 would scroll the menu away.
    if (!digit && key != kKeyEscape) continue;
    con.PrintText(key);
    if (digit) {
      RunChoice(rs, features, key[0]);
      return;
    }
    ExitProgram(rs);
    // The exit was called off: the echoed key goes again.
    const int c = con.CursorColumn() - 1;
    con.MoveCursor(std::nullopt, c, false);
    con.PrintText(" ");
    con.MoveCursor(std::nullopt, c, true);
  }
}

}  // namespace tarvex
