// Every price file of a folder: .DAT files, .CSV files of one stock and CSV
// files of many stocks (a ticker column). A fixed pool of worker threads
// reads and works on the files, each worker one file at a time; what they
// hand back is taken on the calling thread in the order of the files'
// names, so the outcome is the same with one worker or many.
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

// What a worker hands back for a stock: called on the calling thread.
using FolderTake = std::function<void()>;

struct FolderReading {
  CloseColumn close = CloseColumn::Close;
  // Called on a worker thread for each stock; must not touch what other
  // stocks' calls touch. What it returns is called on the calling thread,
  // in the order of the files' names (a file of many stocks in the order
  // of its tickers).
  std::function<FolderTake(FolderStock&)> stock;
  // Called on the calling thread, in the files' order, for a price file
  // that cannot be read, with the reason.
  std::function<void(const std::string& file, const std::string& reason)> unreadable;
  // Called on the calling thread as the files are taken: the files taken
  // so far and all of them.
  std::function<void(std::size_t done, std::size_t total)> progress;
  // Worker threads; 0 for one per core.
  unsigned jobs = 0;
};

// The workers for a number asked for: 0 for the machine's cores (at least
// one).
unsigned FolderJobs(unsigned asked);

// The price files of a folder: regular files ending in .CSV or .DAT (in any
// case), in byte order of their names. Throws RunFailure when the folder
// cannot be read.
std::vector<std::filesystem::path> PriceFilesIn(const std::filesystem::path& folder);

// Reads the price files of the folder. Returns how many files were read.
// What a worker's call throws is thrown here, in the files' order.
std::size_t ReadPriceFolder(const std::filesystem::path& folder, const FolderReading& reading);

}  // namespace tarvex
