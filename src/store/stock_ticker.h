// The ticker a stock's name carries: how its price files are found and how
// its weeks are kept apart from other stocks'.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvex {

// The ticker of a stock name: the part after the first "-" (the whole name
// when there is none) without its last three characters, so that
// ChipsTec-CHPS(O) gives CHPS and IBM(N) gives IBM. No value when that part
// is shorter than three characters; three characters give the empty text.
std::optional<std::string> TickerOf(std::string_view name);

}  // namespace tarvex
