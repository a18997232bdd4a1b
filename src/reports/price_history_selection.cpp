/*
 * Turns a typed line into stock numbers by trying the forms in a fixed order: empty, dash, comma,
 * single number. The first form found decides, and its numbers must pass InList before they are
 * rounded and stored.
 */
#include "reports/price_history_selection.h"

#include "base/conversions.h"

namespace tarvex {

namespace {

// Takes the number unrounded, so 0.6 is refused whatever it would round to.
bool InList(float v, float stockCount) { return v >= 1 && v <= stockCount; }

}  // namespace

std::optional<std::vector<int>> ParseSelection(std::string_view line, float stockCount) {
  std::vector<int> selection;

  if (line.empty()) {
    const int count = RoundToWhole(stockCount);
    for (int n = 1; n <= count; ++n) selection.push_back(n);
    return selection;
  }

  const int length = Length(line);
  if (const int dash = FindText(1, line, "-"); dash != 0) {
    // Positions count from 1: in "12-20" the dash is at 3, so two characters lie before it and the
    // rest starts at 4.
    const float first = TextToNumber(LeftPart(line, dash - 1));
    const float last = TextToNumber(MidPart(line, dash + 1));
    if (!InList(first, stockCount) || !InList(last, stockCount) || last < first) {
      return std::nullopt;
    }
    // The bounds are tested as typed, then made whole: 2.5-4 is 2 to 4.
    const int from = RoundToWhole(first);
    const int to = RoundToWhole(last);
    for (int n = from; n <= to; ++n) selection.push_back(n);
    return selection;
  }

  if (int comma = FindText(1, line, ","); comma != 0) {
    int start = 1;
    do {
      const float item = TextToNumber(MidPart(line, start, comma - start));
      if (!InList(item, stockCount)) return std::nullopt;
      // The selection has room for kMaxSelection numbers; a longer list is
      // refused rather than cut short without a word.
      if (static_cast<int>(selection.size()) == kMaxSelection) return std::nullopt;
      selection.push_back(RoundToWhole(item));
      start = comma + 1;
      comma = FindText(start, line, ",");
      // Places a comma just past the end so the last item is cut like the others. In "9,13" it
      // stands at 5, giving "13".
      if (comma == 0) comma = length + 1;
    } while (start <= length);
    return selection;
  }

  const float value = TextToNumber(line);
  if (!InList(value, stockCount)) return std::nullopt;
  selection.push_back(RoundToWhole(value));
  return selection;
}

}  // namespace tarvex
