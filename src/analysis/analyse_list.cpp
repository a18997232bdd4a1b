/*
 * Runs the engine over slots 1 to StockCount of the current list, showing the number of the stock
 * in hand, and leaves the results in rs.analysis.
 */
#include "analysis/analyse_list.h"

#include "advice/buy_sell_engine.h"
#include "base/conversions.h"
#include "base/failure.h"
#include "screens/heading.h"
#include "screens/notices.h"

namespace tarvex {

void AnalyseList(RunState& rs) {
  Console& con = rs.con;
  ShowHeading(con, "STOCK BUY/SELL ANALYSIS", 27, 2, HeadingLead::Jump);

  StockList& list = rs.list;
  if (list.PeriodCount == 0) NoPricesNotice(rs);

  const int stocks = RoundToWhole(list.StockCount);
  // Tested before the loop, so a count too large for the slots fails before any stock is analysed.
  if (stocks >= kSlots) throw RunFailure("Subscript out of range");
  for (int i = 1; i <= stocks; ++i) {
    con.MoveCursor(4, 29);
    con.PrintText("ANALYSING STOCK # ");
    con.PrintNumber(i);
    con.EndLine();
    AnalyseStock(list, rs.analysis, i);
  }
}

}  // namespace tarvex
