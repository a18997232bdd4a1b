// The ticker a stock's name carries: how its price files are found and how
// its weeks are kept apart from other stocks'.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvex {

// The ticker of a stock name. A name that ends in an exchange letter in
// brackets ("(O)", any one character) gives the part after its first "-"
// (the whole name when there is none) without those three characters:
// ChipsTec-CHPS(O) gives CHPS, IBM(N) gives IBM. Any other name gives the
// part after its first "-" (the whole name when there is none) with the
// blanks around it trimmed: Apple-AAPL and AAPL give AAPL. No value when
// that text is empty or holds a blank or a "/" (which would name a file
// in another folder).
std::optional<std::string> TickerOf(std::string_view name);

}  // namespace tarvex
