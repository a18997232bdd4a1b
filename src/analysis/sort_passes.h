// The order the stock sort gives a range of slots: a first pass that groups
// the names by their last two characters (the exchange letter and the
// closing parenthesis of "company-ticker(exchange)"), a second pass that
// orders them within the groups, then the named stocks gathered to the
// front. Both passes are exchange passes over every pair (i, j), i < j;
// their result is the order, also for names that do not follow the
// convention.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvex {

// Compares two texts character by character on the character codes (0..255);
// a text that is the beginning of the other comes first. <0, 0 or >0.
int CompareText(std::string_view a, std::string_view b);

// An unused slot: the empty name or "----".
bool IsEmptySlot(std::string_view name);

// The sort of `names` (the slots of the range, in order): entry i of the
// result is the index in `names` of the stock that ends at position i.
std::vector<int> SortPasses(const std::vector<std::string>& names);

}  // namespace tarvex
