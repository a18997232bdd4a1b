/*
 * Loads one list for a command without a screen: constant tables first, then the file chosen by
 * list number, with a failed read rethrown under the file's path.
 */
#include <filesystem>

#include "app/commands.h"
#include "base/failure.h"
#include "store/list_file.h"
#include "store/stock_list.h"

namespace tarvex {

void ReadListForCommand(StockList& sl, const std::filesystem::path& dir, int list) {
  sl.FillConstantTables();
  sl.CurrentList = static_cast<float>(list);
  const std::filesystem::path path = dir / ListFileName(sl.CurrentList);
  try {
    ReadListFile(sl, path);
  } catch (const RunFailure& e) {
    throw RunFailure(path.string() + ": " + e.what());
  }
  EmptySlotsAbove(sl);
}

}  // namespace tarvex
