#include "analysis/sort_passes.h"

#include <algorithm>
#include <utility>

#include "store/stock_list.h"

namespace tarvex {

namespace {

// The last two characters (the whole text when it is shorter) and the last.
std::string_view Last2(std::string_view s) { return s.size() <= 2 ? s : s.substr(s.size() - 2); }
std::string_view Last1(std::string_view s) { return s.empty() ? s : s.substr(s.size() - 1); }

bool EndsWithParen(std::string_view s) { return Last1(s) == ")"; }

// Pass 2 leaves a pair in place only when both names are in one group of
// names ending with ")" and already in order, or when neither ends with ")"
// and they are in order; every other pair is exchanged.
bool KeepPair(std::string_view a, std::string_view b) {
  const bool ordered = CompareText(a, b) <= 0;
  if (Last2(a) == Last2(b) && EndsWithParen(a) && ordered) return true;
  return !EndsWithParen(a) && !EndsWithParen(b) && ordered;
}

}  // namespace

int CompareText(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t k = 0; k < n; ++k) {
    const int ca = static_cast<unsigned char>(a[k]);
    const int cb = static_cast<unsigned char>(b[k]);
    if (ca != cb) return ca - cb;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool IsEmptySlot(std::string_view name) { return name.empty() || name == EmptySlotName; }

std::vector<int> SortPasses(const std::vector<std::string>& names) {
  const int m = static_cast<int>(names.size());
  // order[i]: the stock now at position i; exchanging two positions
  // exchanges everything the stock carries.
  std::vector<int> order(m);
  for (int i = 0; i < m; ++i) order[i] = i;
  auto name = [&](int position) -> std::string_view { return names[order[position]]; };

  for (int i = 0; i + 1 < m; ++i) {
    for (int j = i + 1; j < m; ++j) {
      if (CompareText(Last2(name(i)), Last2(name(j))) > 0) std::swap(order[i], order[j]);
    }
  }
  for (int i = 0; i + 1 < m; ++i) {
    for (int j = i + 1; j < m; ++j) {
      if (!KeepPair(name(i), name(j))) std::swap(order[i], order[j]);
    }
  }
  // The named stocks keep their order and come first; the empty slots follow.
  std::stable_partition(order.begin(), order.end(),
                        [&](int stock) { return !IsEmptySlot(names[stock]); });
  return order;
}

}  // namespace tarvex
