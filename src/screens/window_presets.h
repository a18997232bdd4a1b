// WINDROUT: the three window presets and the draw step that uses the
// shared parameters.
#pragma once

#include "console/box_drawing.h"
#include "run/run_state.h"

namespace tarvex {

// The presets: each sets all of rs.window.
void TitleWindow(RunState& rs);     // title screen: grows, black on white
void MainMenuWindow(RunState& rs);  // main menu, titled "TARVEX MAIN MENU"
void StandardWindow(RunState& rs);  // the feature menus

// The draw step: DrawWindow with the current rs.window.
void DrawCurrentWindow(RunState& rs);

}  // namespace tarvex
