// Every price file of a folder, read one at a time: .DAT files, .CSV files
// of one stock and CSV files of many stocks (a ticker column). Nothing of
// one file is held once the next is read.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "price_files/csv_price_file.h"

namespace tarvex {

// One stock's daily closes, sorted by day.
struct FolderStock {
  std::string ticker;  // the file's name without extension, in capitals; or the ticker column's
  std::string file;    // the file's name
  std::vector<DailyClose> closes;
};

struct FolderReading {
  CloseColumn close = CloseColumn::Close;
  // Called for each stock, in the order of the files' names (a file of
  // many stocks in the order of its tickers).
  std::function<void(FolderStock&)> stock;
  // Called for a price file that cannot be read, with the reason.
  std::function<void(const std::string& file, const std::string& reason)> unreadable;
  // Called before each file is read: the files read so far and all of them.
  std::function<void(std::size_t done, std::size_t total)> progress;
};

// The price files of a folder: regular files ending in .CSV or .DAT (in any
// case), in byte order of their names. Throws RunFailure when the folder
// cannot be read.
std::vector<std::filesystem::path> PriceFilesIn(const std::filesystem::path& folder);

// Reads the price files of the folder one by one. Returns how many files
// were read.
std::size_t ReadPriceFolder(const std::filesystem::path& folder, const FolderReading& reading);

}  // namespace tarvex
