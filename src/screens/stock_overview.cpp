/*
 * Reads the names from index 1 and prints across, not down: pass 3 writes stocks 3, 13 and 23,
 * then ends the line.
 */
#include "screens/stock_overview.h"

namespace tarvex {

void ShowStockOverview(RunState& rs) {
  Console& con = rs.con;
  const auto& names = rs.list.StockNames;
  for (int i = 1; i <= 10; ++i) {
    con.TabTo(5);
    con.PrintNumber(i);
    con.PrintText(names[i]);
    con.TabTo(30);
    con.PrintNumber(i + 10);
    con.PrintText(names[i + 10]);
    con.TabTo(55);
    con.PrintNumber(i + 20);
    con.PrintText(names[i + 20]);
    con.EndLine();
  }
}

}  // namespace tarvex
