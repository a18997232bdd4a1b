/*
 * Prints fill-in forms for three stock lists, loading each in turn into the run's one shared list,
 * then the market indicator lines, and goes to the main menu.
 */
#include "reports/input_list_form.h"

#include "base/failure.h"
#include "run/control_transfers.h"
#include "screens/notices.h"
#include "session/list_load_save.h"

namespace tarvex {

namespace {

const char* const kIndicatorLines[] = {
    "INVESTOR'S DAILY 6000 (or S & P 500) INDEX:______________",
    "RATIO OF PRICE PREMIUMS, PUT/CALL:______________",
    "DOW INDUSTRIALS PRICE/EARNINGS RATIO:_____________",
    "PRIME RATE :_____________",
    "FEDERAL RESERVE BOARD (FRB) DISCOUNT RATE:____________",
    "3 - MONTH TREASURY BILL RATE:_____________",
    "TAX EXEMPT BOND AVERAGE RATE:_____________",
};

void PrintListForm(RunState& rs) {
  Printer& lp = rs.printer;
  StockList& sl = rs.list;
  // List 2 follows list 1 without a form feed, so only the first list on a page gets the heading.
  if (sl.CurrentList == 1 || sl.CurrentList == 3) {
    lp.TabTo(26);
    lp.PrintText("CLOSE PRC.        EPS        TIMELINESS");
    lp.EndLine();
    lp.EndLine();
  }
  // Runs over all slots, not up to StockCount, so unused ones get a numbered row too.
  for (int i = 1; i <= kMaxStocks; ++i) {
    lp.PrintNumber(i);
    lp.PrintText(") ");
    lp.PrintText(sl.StockNames[i]);
    lp.TabTo(26);
    lp.PrintText("_________      _________      _________");
    lp.EndLine();
  }
}

}  // namespace

void InputListFormKey(RunState& rs) {
  StockList& sl = rs.list;
  try {
    sl.AllListsMode = true;
    sl.SlotOffset = 0;
    sl.CurrentList = 1;
    LoadListInRun(rs);
    for (;;) {
      rs.con.ClearScreen();
      PrintListForm(rs);
      sl.CurrentList = sl.CurrentList + 1;
      if (sl.CurrentList > 3) {
        // The third pass counts up to 4; back to 3, the list loaded last.
        sl.CurrentList = 3;
        break;
      }
      LoadListInRun(rs);
      if (sl.CurrentList == 3) rs.printer.FormFeed();
    }
    rs.printer.EndLine();
    for (const char* line : kIndicatorLines) {
      rs.printer.PrintText(line);
      rs.printer.EndLine();
    }
    rs.printer.FormFeed();
  } catch (const RunFailure&) {
    // The load's failure handling is in charge for the whole printout.
    NoStocksNotice(rs);
  }
  // Placed after the handler so that a failed load clears the mode too.
  sl.AllListsMode = false;
  MainMenu(rs);
}

}  // namespace tarvex
