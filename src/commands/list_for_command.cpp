/*
 * Helpers shared by commands that work on one stock list: they load a list file into memory,
 * refuse a list that holds a bad price, and read or describe a stock number. The first two report
 * failure by throwing RunFailure, while StockNumber answers nullopt and leaves the wording to its
 * caller.
 */
#include <charconv>
#include <filesystem>
#include <string>

#include "base/failure.h"
#include "commands/commands.h"
#include "store/list_file.h"
#include "store/price_rule.h"
#include "store/stock_list.h"

namespace tarvex {

void ReadListForCommand(StockList& sl, const std::filesystem::path& dir, int list) {
  sl.FillConstantTables();
  sl.CurrentList = list;
  const std::filesystem::path path = dir / ListFileName(sl.CurrentList);
  try {
    ReadListFile(sl, path);
  } catch (const RunFailure& e) {
    // The path goes in front of the reader's own message, so the user sees which file failed.
    throw RunFailure(path.string() + ": " + e.what());
  }
  EmptySlotsAbove(sl);
}

void CheckPricesForCommand(const StockList& sl, int list, const GlyphTable& glyphOf) {
  if (const std::optional<BadPrice> bad = FindBadPrice(sl)) {
    throw RunFailure("list " + std::to_string(list) + " (" + ListFileName(sl.CurrentList) + "), " +
                     BadPriceText(sl, *bad, Utf8Text(sl.StockNames[bad->slot], glyphOf)) +
                     "; nothing written");
  }
}

std::optional<int> StockNumber(const std::string& text, int stocks) {
  int s = 0;
  const char* end = text.data() + text.size();
  const auto [stop, ec] = std::from_chars(text.data(), end, s);
  // The whole text must be one number within the list: with 12 stocks "12" gives 12, while "",
  // "12x", "0" and "13" give nullopt.
  if (ec != std::errc() || stop != end || s < 1 || s > stocks) return std::nullopt;
  return s;
}

std::string StockNumbersText(int stocks) {
  if (stocks == 0) return "the list holds no stocks";
  if (stocks == 1) return "its one stock is 1";
  if (stocks == 2) return "its stocks are 1 and 2";
  return "its stocks are 1 to " + std::to_string(stocks);
}

}  // namespace tarvex
