#include "store/stock_ticker.h"

namespace tarvex {

std::optional<std::string> TickerOf(std::string_view name) {
  const std::size_t dash = name.find('-');
  const std::string_view part = dash == std::string_view::npos ? name : name.substr(dash + 1);
  if (part.size() < 3) return std::nullopt;
  return std::string(part.substr(0, part.size() - 3));
}

}  // namespace tarvex
