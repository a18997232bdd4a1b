// The yellow title heading that opens many screens.
#pragma once

#include <string_view>

#include "console/console.h"

namespace tarvex {

// How the heading reaches its column: by blanks written in the heading's
// colour (a tab stop), or by moving the cursor over the cleared row.
enum class HeadingLead { Blanks, Jump };

// Clears the screen, hides the cursor, writes `title` in yellow on row 1
// from `column`, ends the line and writes `blankLines` empty lines in
// white; the colour stays white on black.
void ShowHeading(Console& con, std::string_view title, int column, int blankLines,
                 HeadingLead lead = HeadingLead::Blanks);

}  // namespace tarvex
