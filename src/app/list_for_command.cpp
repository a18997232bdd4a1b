#include <filesystem>

#include "app/commands.h"
#include "shell/failure.h"
#include "store/list_file.h"
#include "store/stock_list.h"

namespace tarvex {

void ReadListForCommand(StockList& sl, const std::filesystem::path& dir, int list) {
  sl.FillConstantTables();
  try {
    ReadListQuietly(sl, dir, list);
  } catch (const RunFailure& e) {
    throw RunFailure((dir / ListFileName(static_cast<float>(list))).string() + ": " + e.what());
  }
}

}  // namespace tarvex
