#include "backtest/price_folder.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "base/failure.h"
#include "price_files/csv_import.h"
#include "price_files/price_file_name.h"
#include "price_files/stock_closes.h"
#include "store/stock_list.h"

namespace tarvex {

namespace {

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

std::vector<std::filesystem::path> PriceFilesIn(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) throw RunFailure("the folder " + folder.string() + " cannot be read: " + ec.message());
  std::vector<std::filesystem::path> files;
  for (const auto& entry : it) {
    const std::string ext = Upper(entry.path().extension().string());
    if (ext != ".CSV" && ext != ".DAT") continue;
    std::error_code kind;
    if (!entry.is_regular_file(kind)) continue;
    files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::size_t ReadPriceFolder(const std::filesystem::path& folder, const FolderReading& reading) {
  const std::vector<std::filesystem::path> files = PriceFilesIn(folder);
  // The .DAT reader reads slashed dates with the days of the months.
  auto sl = std::make_unique<StockList>();
  sl->FillConstantTables();
  std::size_t done = 0;
  for (const std::filesystem::path& path : files) {
    if (reading.progress) reading.progress(done, files.size());
    ++done;
    const std::string name = path.filename().string();
    try {
      if (IsCsvFile(path)) {
        CsvPrices prices = ReadCsvPriceFile(path, reading.close);
        if (prices.closes.empty()) {
          reading.unreadable(name, "no prices in the file");
          continue;
        }
        for (auto& [ticker, closes] : prices.closes) {
          FolderStock stock{prices.hasTickers ? ticker : Upper(path.stem().string()), name,
                            std::move(closes)};
          reading.stock(stock);
        }
      } else {
        FolderStock stock{Upper(path.stem().string()), name, ReadDatCloses(*sl, path)};
        if (stock.closes.empty()) {
          reading.unreadable(name, "no prices in the file");
          continue;
        }
        reading.stock(stock);
      }
    } catch (const RunFailure& e) {
      reading.unreadable(name, e.what());
    }
  }
  if (reading.progress) reading.progress(done, files.size());
  return done;
}

}  // namespace tarvex
