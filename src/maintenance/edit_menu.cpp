/*
 * Asks once for a menu number and hands the run state to the matching stock-name or date function,
 * returning when that does.
 */
#include "maintenance/edit_menu.h"

#include "base/conversions.h"
#include "maintenance/period_dates.h"
#include "maintenance/stock_names.h"
#include "screens/heading.h"
#include "screens/menu_screen.h"

namespace tarvex {

namespace {

const MenuScreen kEditMenu{{{10, 30, "1)  ADD NEW STOCK NAME"},
                            {11, 30, "2)  DELETE STOCK"},
                            {12, 30, "3)  EDIT STOCK NAME"},
                            {13, 30, "4)  EDIT DATES"}},
                           {16, 29, "ENTER DESIRED NUMBER: "}};

}  // namespace

void EditMenu(RunState& rs) {
  Console& con = rs.con;
  con.SetColour(7, 0);
  ShowHeading(con, "EDIT MENU", 35, 2, HeadingLead::Jump);
  const std::string answer = AskMenuScreen(rs, kEditMenu);
  // Anything but a value in 1..4 goes back to the main menu quietly.
  if (answer.empty()) return;
  const float value = TextToNumber(answer);
  // Tested before rounding, so 0.6 and 4.4 are refused although they would round to 1 and 4.
  if (value > 4 || value < 1) return;

  // Adding names and editing dates draw without clearing first, so the menu has to go here.
  con.ClearScreen();
  switch (RoundToWhole(value)) {
    case 1: AddStockNames(rs); break;
    case 2: DeleteStock(rs); break;
    case 3: EditStockName(rs); break;
    default: EditPeriodDates(rs); break;
  }
}

}  // namespace tarvex
