/*
 * The presets are plain values; nothing is drawn until DrawPresetWindow passes one to DrawWindow.
 */
#include "screens/window_presets.h"

#include "console/box_drawing.h"

namespace tarvex {

WindowParams TitleWindow() { return WindowParams{8, 10, 17, 71, 2, 0, 7, 1, 0, ""}; }

WindowParams MainMenuWindow() {
  return WindowParams{13, 23, 22, 59, 2, 7, 0, 0, 0, "TARVEX MAIN MENU"};
}

WindowParams StandardWindow() { return WindowParams{10, 17, 14, 64, 3, 7, 0, 0, 0, ""}; }

// Fields are read by name here, so only the braced lists above depend on their order.
void DrawPresetWindow(Console& con, const WindowParams& w) {
  DrawWindow(con, w.top, w.left, w.bottom, w.right, w.style, w.foreground, w.background, w.explode,
             w.shadow, w.title);
}

}  // namespace tarvex
