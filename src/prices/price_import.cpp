#include "prices/price_import.h"

#include "shell/main_menu.h"

namespace tarvex {

// Not built yet: the import returns to the main menu.
void ImportDownloadedPrices(RunState& rs) { MainMenu(rs); }

// Until the import's stock selection exists, the closing step shows its
// notice and goes to the main menu.
void FinishImport(RunState& rs) {
  rs.con.MoveCursor(20, 25);
  rs.con.PrintText("     INPUT COMPLETE           ");
  rs.PricesChanged = true;
  MainMenu(rs);
}

}  // namespace tarvex
