/*
 * Narrows one view of the name, first at the dash, then at the bracketed suffix or outer blanks,
 * and copies it out only if usable.
 */
#include "store/stock_ticker.h"

namespace tarvex {

namespace {

bool EndsInExchangeLetter(std::string_view name) {
  const std::size_t n = name.size();
  return n >= 3 && name[n - 3] == '(' && name[n - 1] == ')';
}

// All-blank text returns early, since substr would throw on npos.
std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::optional<std::string> TickerOf(std::string_view name) {
  const std::size_t dash = name.find('-');
  std::string_view part = dash == std::string_view::npos ? name : name.substr(dash + 1);
  if (EndsInExchangeLetter(name)) {
    // The first dash may be inside the brackets ("X(-)"): then nothing is
    // left before them.
    part = part.size() >= 3 ? part.substr(0, part.size() - 3) : std::string_view();
  } else {
    // Only this branch trims: "IBM (N)" leaves "IBM " above and is refused below.
    part = Trimmed(part);
  }
  if (part.empty() || part.find_first_of(" /") != std::string_view::npos) return std::nullopt;
  return std::string(part);
}

}  // namespace tarvex
