#include "session/reset_list.h"

#include "base/failure.h"
#include "run/control_transfers.h"

namespace tarvex {

void ResetList(RunState& rs) {
  StockList& sl = rs.list;
  sl.StockCount = 0;
  sl.PeriodCount = 0;
  for (int s = 1; s <= kMaxStocks; ++s) {
    sl.StockNames[s].clear();
    rs.analysis.ActionText[s].clear();
    sl.EpsRank[s] = 0;
    sl.Timeliness[s] = 0;
    for (int p = 1; p <= kMaxPeriods; ++p) sl.PriceTable[s][p] = 0;
  }
  for (int p = 1; p <= kMaxPeriods; ++p) sl.PeriodDates[p] = 0;
  // Open text files belong to the callers and close as control unwinds;
  // the printer spool is closed here.
  rs.printer.Close();
  MainMenu(rs);
  // In a multi-list run MainMenu returns; ResetList still never returns to
  // its caller: the menu loop ends the run and shows the menu.
  throw ToMainMenu{};
}

}  // namespace tarvex
