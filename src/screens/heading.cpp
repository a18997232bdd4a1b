/*
 * Draws a screen's title heading, setting yellow before the column is reached so that a tab's
 * blanks carry it, and white before the empty lines.
 */
#include "screens/heading.h"

namespace tarvex {

void ShowHeading(Console& con, std::string_view title, int column, int blankLines,
                 HeadingLead lead) {
  con.ClearScreen();
  con.MoveCursor(std::nullopt, std::nullopt, false);
  con.SetColour(14, 0);
  if (lead == HeadingLead::Blanks) {
    con.TabTo(column);
  } else {
    con.MoveCursor(1, column);
  }
  con.PrintText(title);
  con.EndLine();
  con.SetColour(7, 0);
  for (int i = 0; i < blankLines; ++i) con.EndLine();
}

}  // namespace tarvex
