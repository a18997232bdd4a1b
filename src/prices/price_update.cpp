/*
 * Runs the price-update sub-menu under a failure handler, drawing the heading and asking again
 * until a pass ends with Done.
 */
#include "prices/price_update.h"

#include "prices/new_period.h"
#include "prices/price_import.h"
#include "prices/price_update_failure.h"
#include "run/control_transfers.h"
#include "screens/heading.h"
#include "screens/menu_screen.h"
#include "screens/notices.h"
#include "store/list_counts.h"

namespace tarvex {

namespace {

const MenuScreen kPriceUpdateMenu{
    {{12, 25, "1) SELECT:   MANUAL PRICE ENTRY"}, {13, 25, "2) SELECT: READ DOWNLOADED PRICES"}},
    {16, 29, "ENTER DESIRED NUMBER: "}};

PriceEntryEnd RunSubMenu(RunState& rs, ImportScreenState& import) {
  // Cleared on each pass, since the import's stock selection saves on ENTER only when this is set,
  // which its closing step does after a file.
  rs.PricesChanged = false;
  if (WholeStockCount(rs.list) == 0) NoStocksNotice(rs);

  const std::string choice = AskMenuScreen(rs, kPriceUpdateMenu);

  if (choice == "1") return EnterPriceDate(rs);
  if (choice == "2") {
    ImportDownloadedPrices(rs, import);
    return PriceEntryEnd::Done;
  }
  MainMenu(rs);
  return PriceEntryEnd::Done;
}

}  // namespace

void UpdateStockPrices(RunState& rs, ImportScreenState& import) {
  // A refused date, a declined confirmation and a date too early come
  // back here and start again with the heading.
  for (;;) {
    ShowHeading(rs.con, "UPDATE STOCK PRICES", 30, 1);
    // Preset because a failure skips the assignment in the step: once FinishImport has run in its
    // place, the loop ends instead of showing the sub-menu again.
    PriceEntryEnd end = PriceEntryEnd::Done;
    RunWithPriceUpdateFailure(
        rs, [&rs, &import, &end] { end = RunSubMenu(rs, import); },
        [&import](RunState& r) { FinishImport(r, import); });
    if (end == PriceEntryEnd::Done) return;
  }
}

}  // namespace tarvex
