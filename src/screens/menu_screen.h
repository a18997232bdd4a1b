// The feature menus: the standard window, its lines of text and a prompt,
// described as data and drawn by one function.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "run/run_state.h"

namespace tarvex {

// One line of text at a place of the screen.
struct ScreenLine {
  int row = 0;
  int column = 0;
  std::string_view text;
};

struct MenuScreen {
  // The options (and any other lines of the screen), written in white
  // after the window is drawn.
  std::vector<ScreenLine> lines;
  // The prompt; the reply is read right after it (its column is the reply
  // column). A screen without one ({}) leaves the cursor after its last
  // line, for the questions that follow in the window.
  ScreenLine prompt;

  // Where the reply begins, for the notices that erase a rejected one.
  int ReplyColumn() const { return prompt.column + static_cast<int>(prompt.text.size()); }
};

// Draws the standard window, the lines and the prompt. Whatever the screen
// shows besides (cleared first, a heading) is the caller's.
void DrawMenuScreen(RunState& rs, const MenuScreen& menu);

// DrawMenuScreen, then reads the reply: one line typed after the prompt.
std::string AskMenuScreen(RunState& rs, const MenuScreen& menu);

}  // namespace tarvex
