#include "console/box_drawing.h"

#include <algorithm>

#include "base/conversions.h"

namespace tarvex {

namespace {

// Box-drawing codes of one frame style.
struct FrameCodes {
  int topLeft, top, topRight;
  int side;
  int bottomLeft, bottom, bottomRight;
};

FrameCodes CodesOf(int style) {
  switch (style) {
    case 1: return {218, 196, 191, 179, 192, 196, 217};
    case 2: return {201, 205, 187, 186, 200, 205, 188};
    case 3: return {214, 196, 183, 186, 211, 196, 189};
    case 4: return {213, 205, 184, 179, 212, 205, 190};
    default: return {32, 32, 32, 32, 32, 32, 32};
  }
}

// Floor of the exact quotient n / 2 (also for a negative n).
int HalfDown(int n) { return n >= 0 ? n / 2 : -((-n + 1) / 2); }

void WriteLine(Console& con, int row, int column, const std::string& line) {
  con.MoveCursor(row, column);
  con.PrintText(line);
  con.EndLine();
}

struct Rect {
  int top, left, bottom, right;
  bool operator==(const Rect&) const = default;
};

void DrawRect(Console& con, const Rect& r, int style, const std::string& title, int& shadow) {
  const FrameCodes f = CodesOf(style);
  const int w = std::max(0, r.right - r.left + 1);
  std::string topLine = Repeat(1, f.topLeft) + Repeat(w, f.top) + Repeat(1, f.topRight);
  const std::string middleLine = Repeat(1, f.side) + Blanks(w) + Repeat(1, f.side);
  const std::string bottomLine =
      Repeat(1, f.bottomLeft) + Repeat(w, f.bottom) + Repeat(1, f.bottomRight);

  // The title is shown whole or not at all.
  if (!title.empty() && Length(title) <= Length(topLine) - 5) {
    const std::string framed = "[" + title + "]";
    topLine.replace(1, framed.size(), framed);
  }

  if (shadow != 0) {
    for (int row = r.top; row <= r.bottom + 2; ++row) {
      con.MoveCursor(row, r.left - 3);
      con.PrintText(Blanks(w + 2));
    }
    shadow = 0;
  }

  WriteLine(con, r.top - 1, r.left - 1, topLine);
  for (int row = r.top; row <= r.bottom; ++row) WriteLine(con, row, r.left - 1, middleLine);
  WriteLine(con, r.bottom + 1, r.left - 1, bottomLine);
}

}  // namespace

void DrawWindow(Console& con, int top, int left, int bottom, int right, int style, int foreground,
                int background, int explode, int shadow, const std::string& title) {
  con.SetColour(foreground, background);
  const Rect final{top, left, bottom, right};

  if (explode == 0) {
    DrawRect(con, final, style, title, shadow);
  } else {
    // Grows from the centre: three columns a side and one row a side per step.
    int noShadow = 0;
    Rect cur{top + HalfDown(bottom - top), left + HalfDown(right - left),
             bottom - HalfDown(bottom - top), right - HalfDown(right - left)};
    for (;;) {
      const Rect before = cur;
      if (left < cur.left) cur.left = std::max(cur.left - 3, left);
      if (right > cur.right) cur.right = std::min(cur.right + 3, right);
      if (top < cur.top) --cur.top;
      if (bottom > cur.bottom) ++cur.bottom;
      DrawRect(con, cur, style, title, noShadow);
      con.Frame();
      // A box given with its edges crossed cannot reach its final size:
      // it stops once nothing grows any more.
      if (cur == final || cur == before) break;
    }
  }

  con.SetColour(7, 0);
}

}  // namespace tarvex
