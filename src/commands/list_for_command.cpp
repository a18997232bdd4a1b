#include <filesystem>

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

}  // namespace tarvex
