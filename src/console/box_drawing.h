// Framed boxes drawn with the code page 437 box characters.
#pragma once

#include <string>

#include "console/console.h"

namespace tarvex {

// Draws a box whose interior is rows top..bottom, columns left..right, with
// its frame one cell outside the interior. Styles: 0 blanks, 1 single,
// 2 double, 3 double sides with single top and bottom, 4 single sides with
// double top and bottom. A non-empty title is set into the top edge as
// "[title]" when it fits (length at most the interior width minus 3).
// A non-zero explode grows the box from its centre, one frame per step;
// a non-zero shadow lays a blank block behind a box that does not explode.
// Returns with the colour set to 7 on 0.
void DrawWindow(Console& con, int top, int left, int bottom, int right, int style, int foreground,
                int background, int explode, int shadow, const std::string& title);

}  // namespace tarvex
