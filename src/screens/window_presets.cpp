#include "screens/window_presets.h"

#include "console/box_drawing.h"

namespace tarvex {

void TitleWindow(RunState& rs) {
  rs.window = WindowParams{8, 10, 17, 71, 2, 0, 7, 1, 0, ""};
}

void MainMenuWindow(RunState& rs) {
  rs.window = WindowParams{13, 23, 22, 59, 2, 7, 0, 0, 0, "TARVEX MAIN MENU"};
}

void StandardWindow(RunState& rs) {
  rs.window = WindowParams{10, 17, 14, 64, 3, 7, 0, 0, 0, ""};
}

void DrawCurrentWindow(RunState& rs) {
  const WindowParams& w = rs.window;
  DrawWindow(rs.con, w.top, w.left, w.bottom, w.right, w.style, w.foreground, w.background,
             w.explode, w.shadow, w.title);
}

}  // namespace tarvex
