#include "prices/price_update.h"

#include "prices/list_counts.h"
#include "prices/new_period.h"
#include "prices/price_import.h"
#include "prices/price_update_failure.h"
#include "session/control_transfers.h"
#include "session/notices.h"
#include "session/window_presets.h"

namespace tarvex {

namespace {

void ShowHeading(Console& con) {
  con.ClearScreen();
  con.MoveCursor(std::nullopt, std::nullopt, false);
  con.SetColour(14, 0);
  con.TabTo(30);
  con.PrintText("UPDATE STOCK PRICES");
  con.EndLine();
  con.SetColour(7, 0);
  con.EndLine();
}

PriceEntryEnd RunSubMenu(RunState& rs) {
  Console& con = rs.con;
  rs.PricesChanged = false;
  if (WholeStockCount(rs.list) == 0) NoStocksNotice(rs);

  StandardWindow(rs);
  DrawCurrentWindow(rs);
  con.MoveCursor(12, 25);
  con.PrintText("1) SELECT:   MANUAL PRICE ENTRY");
  con.EndLine();
  con.MoveCursor(13, 25);
  con.PrintText("2) SELECT: READ DOWNLOADED PRICES");
  con.MoveCursor(16, 29);
  con.PrintText("ENTER DESIRED NUMBER: ");
  const std::string choice = con.ReadLine("");

  if (choice == "1") return EnterPriceDate(rs);
  if (choice == "2") {
    ImportDownloadedPrices(rs);
    return PriceEntryEnd::Done;
  }
  MainMenu(rs);
  return PriceEntryEnd::Done;
}

}  // namespace

void UpdateStockPrices(RunState& rs) {
  // A refused date, a declined confirmation and a date too early come
  // back here and start again with the heading.
  for (;;) {
    ShowHeading(rs.con);
    PriceEntryEnd end = PriceEntryEnd::Done;
    RunWithPriceUpdateFailure(rs, [&rs, &end] { end = RunSubMenu(rs); });
    if (end == PriceEntryEnd::Done) return;
  }
}

}  // namespace tarvex
