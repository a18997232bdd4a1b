/*
 * Draws a menu from its data, the window first because the texts lie on it, and reads the reply
 * where the prompt left the cursor.
 */
#include "screens/menu_screen.h"

#include "screens/window_presets.h"

namespace tarvex {

void DrawMenuScreen(RunState& rs, const MenuScreen& menu) {
  Console& con = rs.con;
  DrawPresetWindow(con, StandardWindow());
  for (const ScreenLine& line : menu.lines) {
    con.MoveCursor(line.row, line.column);
    con.PrintText(line.text);
  }
  // Row 0 means no prompt.
  if (menu.prompt.row != 0) {
    con.MoveCursor(menu.prompt.row, menu.prompt.column);
    con.PrintText(menu.prompt.text);
  }
}

std::string AskMenuScreen(RunState& rs, const MenuScreen& menu) {
  DrawMenuScreen(rs, menu);
  return rs.con.ReadLine("");
}

}  // namespace tarvex
