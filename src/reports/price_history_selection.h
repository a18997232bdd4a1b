// The stock selection of the price history: the typed line read by its
// content, whichever prompt asked for it.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace tarvex {

// The selection list holds at most this many stock numbers.
constexpr int kMaxSelection = 30;

// Reads a typed selection against a list of `stockCount` stocks:
//   ""            all stocks, 1..stockCount in list order;
//   "first-last"  a range (the first "-" decides; "3-5,7" is 3 to 5);
//   "a,b,c"       a list, repeats allowed, a trailing comma adds nothing;
//   "n"           one stock.
// Every number must lie within 1..stockCount before it is made whole;
// a range must not run backwards. A bad selection (a number out of range,
// an empty item, text that is not a number, more than kMaxSelection
// numbers) gives no value. Numbers beyond the binary32 range throw
// RunFailure, as every conversion of typed text does.
std::optional<std::vector<int>> ParseSelection(std::string_view line, float stockCount);

}  // namespace tarvex
