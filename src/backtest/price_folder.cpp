#include "backtest/price_folder.h"

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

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

unsigned FolderJobs(unsigned asked) {
  if (asked > 0) return asked;
  return std::max(1u, std::thread::hardware_concurrency());
}

namespace {

// One file's outcome, as a worker leaves it: what its stocks hand back,
// then why the rest of it was not read, or what the work threw.
struct FileOutcome {
  bool ready = false;
  std::vector<FolderTake> takes;
  std::optional<std::string> unreadable;
  std::exception_ptr failure;
};

void ReadOneFile(const StockList& sl, const std::filesystem::path& path,
                 const FolderReading& reading, FileOutcome& outcome) {
  const std::string name = path.filename().string();
  try {
    if (IsCsvFile(path)) {
      CsvPrices prices = ReadCsvPriceFile(path, reading.close);
      if (prices.closes.empty()) {
        outcome.unreadable = "no prices in the file";
        return;
      }
      for (auto& [ticker, closes] : prices.closes) {
        FolderStock stock{prices.hasTickers ? ticker : Upper(path.stem().string()), name,
                          std::move(closes)};
        outcome.takes.push_back(reading.stock(stock));
        // Nothing of a stock is held once it is worked on.
        std::vector<DailyClose>().swap(stock.closes);
      }
    } else {
      FolderStock stock{Upper(path.stem().string()), name, ReadDatCloses(sl, path)};
      if (stock.closes.empty()) {
        outcome.unreadable = "no prices in the file";
        return;
      }
      outcome.takes.push_back(reading.stock(stock));
    }
  } catch (const RunFailure& e) {
    outcome.unreadable = e.what();
  } catch (...) {
    outcome.failure = std::current_exception();
  }
}

}  // namespace

std::size_t ReadPriceFolder(const std::filesystem::path& folder, const FolderReading& reading) {
  const std::vector<std::filesystem::path> files = PriceFilesIn(folder);
  const std::size_t total = files.size();
  const unsigned jobs = static_cast<unsigned>(
      std::min<std::size_t>(FolderJobs(reading.jobs), std::max<std::size_t>(total, 1)));
  // Files may be read this far ahead of the one taken next, so that what
  // waits to be taken stays small.
  const std::size_t ahead = 2 * static_cast<std::size_t>(jobs);
  std::vector<FileOutcome> slots(ahead);  // file i's outcome in slot i % ahead
  std::mutex lock;
  std::condition_variable readyCv;  // a file's outcome is ready
  std::condition_variable roomCv;   // a file was taken, or the reading stops
  std::size_t claimed = 0;          // files handed to workers
  std::size_t taken = 0;            // files taken on this thread
  bool stop = false;

  const auto work = [&] {
    // The .DAT reader reads slashed dates with the days of the months.
    auto sl = std::make_unique<StockList>();
    sl->FillConstantTables();
    for (;;) {
      std::size_t i;
      {
        std::unique_lock<std::mutex> held(lock);
        roomCv.wait(held, [&] { return stop || claimed >= total || claimed < taken + ahead; });
        if (stop || claimed >= total) return;
        i = claimed++;
      }
      FileOutcome outcome;
      ReadOneFile(*sl, files[i], reading, outcome);
      outcome.ready = true;
      {
        std::lock_guard<std::mutex> held(lock);
        slots[i % ahead] = std::move(outcome);
      }
      readyCv.notify_all();
    }
  };
  std::vector<std::jthread> workers;
  // Declared after the workers, so it ends first: the workers are told to
  // stop, then joined, also when a take throws.
  struct Stopper {
    std::mutex& lock;
    std::condition_variable& roomCv;
    bool& stop;
    ~Stopper() {
      {
        std::lock_guard<std::mutex> held(lock);
        stop = true;
      }
      roomCv.notify_all();
    }
  } stopper{lock, roomCv, stop};
  for (unsigned w = 0; w < jobs; ++w) workers.emplace_back(work);

  for (std::size_t i = 0; i < total; ++i) {
    if (reading.progress) reading.progress(i, total);
    FileOutcome outcome;
    {
      std::unique_lock<std::mutex> held(lock);
      FileOutcome& slot = slots[i % ahead];
      readyCv.wait(held, [&] { return slot.ready; });
      outcome = std::move(slot);
      slot = FileOutcome{};
      ++taken;
    }
    roomCv.notify_all();
    for (FolderTake& take : outcome.takes) {
      take();
      take = nullptr;
    }
    if (outcome.failure) std::rethrow_exception(outcome.failure);
    if (outcome.unreadable) reading.unreadable(files[i].filename().string(), *outcome.unreadable);
  }
  if (reading.progress) reading.progress(total, total);
  return total;
}

}  // namespace tarvex
