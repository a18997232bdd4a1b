// The three window presets and the draw step that uses them.
#pragma once

#include "console/console.h"
#include "run/window_params.h"

namespace tarvex {

// The presets: each gives all the parameters of its window.
WindowParams TitleWindow();     // title screen: grows, black on white
WindowParams MainMenuWindow();  // main menu, titled "TARVEX MAIN MENU"
WindowParams StandardWindow();  // the feature menus

// The draw step: DrawWindow with the parameters of a preset.
void DrawPresetWindow(Console& con, const WindowParams& w);

}  // namespace tarvex
