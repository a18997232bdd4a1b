// The parameters of a window: what a preset gives and the draw step uses.
#pragma once

#include <string>

namespace tarvex {

struct WindowParams {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
  int style = 0;
  int foreground = 7;
  int background = 0;
  int explode = 0;
  int shadow = 0;
  std::string title;
};

}  // namespace tarvex
