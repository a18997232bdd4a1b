/*
 * Turns a 1-based screen row into its characters, leaving the colours out.
 */
#include "console/screen_model.h"

namespace tarvex {

std::string ScreenModel::RowText(int r) const {
  std::string s;
  s.reserve(kColumns);
  for (const Cell& c : cells[r - 1]) s.push_back(static_cast<char>(c.ch));
  return s;
}

}  // namespace tarvex
