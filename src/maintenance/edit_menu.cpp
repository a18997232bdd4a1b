#include "maintenance/edit_menu.h"

#include "base/conversions.h"
#include "maintenance/period_dates.h"
#include "maintenance/stock_names.h"
#include "session/window_presets.h"

namespace tarvex {

void EditMenu(RunState& rs) {
  Console& con = rs.con;
  con.SetColour(7, 0);
  con.ClearScreen();
  con.MoveCursor(1, 35, false);
  con.SetColour(14, 0);
  con.PrintText("EDIT MENU");
  con.EndLine();
  con.EndLine();
  con.EndLine();

  StandardWindow(rs);
  DrawCurrentWindow(rs);
  con.SetColour(7, 0);
  con.MoveCursor(10, 30);
  con.PrintText("1)  ADD NEW STOCK NAME");
  con.MoveCursor(11, 30);
  con.PrintText("2)  DELETE STOCK");
  con.MoveCursor(12, 30);
  con.PrintText("3)  EDIT STOCK NAME");
  con.MoveCursor(13, 30);
  con.PrintText("4)  EDIT DATES");

  con.MoveCursor(16, 29);
  con.PrintText("ENTER DESIRED NUMBER: ");
  const std::string answer = con.ReadLine("");
  // Anything but a value in 1..4 goes back to the main menu quietly.
  if (answer.empty()) return;
  const float value = TextToNumber(answer);
  if (value > 4 || value < 1) return;

  con.ClearScreen();
  switch (RoundToWhole(value)) {
    case 1: AddStockNames(rs); break;
    case 2: DeleteStock(rs); break;
    case 3: EditStockName(rs); break;
    default: EditPeriodDates(rs); break;
  }
}

}  // namespace tarvex
