/*
 * Tells an HTML page by its opening tag, compared without regard to case after any byte-order mark
 * and blanks.
 */
#include "price_files/web_page.h"

namespace tarvex {

namespace {

bool StartsWithoutCase(std::string_view text, std::string_view lowerPrefix) {
  // Text shorter than the prefix is no match. Only the text is folded, so the prefix must be lower
  // case.
  if (text.size() < lowerPrefix.size()) return false;
  for (std::size_t i = 0; i < lowerPrefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lowerPrefix[i]) return false;
  }
  return true;
}

}  // namespace

bool LooksLikeWebPage(std::string_view start) {
  if (start.substr(0, 3) == "\xEF\xBB\xBF") start.remove_prefix(3);
  const std::size_t first = start.find_first_not_of(" \t\r\n\f\v");
  if (first == std::string_view::npos) return false;
  start.remove_prefix(first);
  return StartsWithoutCase(start, "<!doctype html") || StartsWithoutCase(start, "<html");
}

}  // namespace tarvex
