// The archive tarvex.db in the data folder: every weekly price a list save
// wrote, kept beyond the list's 52 periods, in an SQLite database. A week is
// keyed by the stock (its ticker, else its name, whatever list it is in)
// and the date, and holds the name and the list as they were, the price and
// its source. List 1's indicator readings are kept dated by list 1's last
// period date when they were made. No screen: failures are returned or
// thrown for the callers to tell.
//
// Reading: PriceArchiveReader (below). Writing: ArchiveSavedLists, called by
// the list save after the list files are in place, and RebuildArchive.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure.h"
#include "store/price_source.h"

namespace tarvex {

constexpr const char* kArchiveFileName = "tarvex.db";
// The schema this build writes (PRAGMA user_version). A database of a
// newer one is left alone.
constexpr int kArchiveSchemaVersion = 1;

// The archive in the data folder `dir`.
std::filesystem::path ArchivePath(const std::filesystem::path& dir);

// The archive cannot be read or written: missing, not an SQLite database,
// of a newer schema, damaged, locked. what() says which in a few words
// ("no archive", "not an SQLite database", "made by a newer TARVEX (schema
// 2)", SQLite's message otherwise).
struct ArchiveUnavailable : RunFailure {
  using RunFailure::RunFailure;
};

// One archived week of a stock.
struct ArchivedWeek {
  std::int32_t day = 0;  // YYYYMMDD
  float date = 0;        // the same as a stored date, YYMMDD (store/date_window.h)
  float price = 0;       // above 0, as the list held it
  std::string name;      // the stock's name in its list that week (CP437 bytes)
  int list = 1;          // the list (1..3) it was in that week
  PriceSource source = PriceSource::kList;
};

// A stock the archive holds weeks of.
struct ArchivedStock {
  std::string stock;          // its key (ArchiveStockKey)
  std::string name;           // the name of its newest week
  int list = 1;               // the list of its newest week
  int weeks = 0;              // how many weeks are archived
  std::int32_t firstDay = 0;  // YYYYMMDD of its oldest week
  std::int32_t lastDay = 0;   // and of its newest
};

// One indicator reading of list 1.
struct ArchivedReading {
  std::int32_t day = 0;  // YYYYMMDD of list 1's last period when it was made
  float date = 0;        // the same as a stored date
  float reading = 0;     // -5..5
};

// Reads the archive of a data folder. Each call reads what the archive
// holds at that moment (a save in between is seen by the next call).
class PriceArchiveReader {
 public:
  // Opens the archive of `dir` for reading, changing nothing. Throws
  // ArchiveUnavailable when there is none or it cannot be read.
  explicit PriceArchiveReader(const std::filesystem::path& dir);
  ~PriceArchiveReader();
  PriceArchiveReader(PriceArchiveReader&&) noexcept;
  PriceArchiveReader& operator=(PriceArchiveReader&&) noexcept;

  // Every archived stock, ordered by key; with `list`, only those whose
  // newest week lies in that list (where the stock is now).
  std::vector<ArchivedStock> Stocks(std::optional<int> list = std::nullopt) const;
  // The archived weeks of the stock `stock` (its key) from `fromDay` to
  // `toDay` (YYYYMMDD, both included), the oldest first; empty when it has
  // none there.
  std::vector<ArchivedWeek> Weeks(std::string_view stock, std::int32_t fromDay = 0,
                                  std::int32_t toDay = 99991231) const;
  // The indicator readings from `fromDay` to `toDay`, the oldest first.
  std::vector<ArchivedReading> Readings(std::int32_t fromDay = 0,
                                        std::int32_t toDay = 99991231) const;

 private:
  struct Db;
  std::unique_ptr<Db> db_;
};

// One list just saved, with what changed its prices.
struct SavedList {
  int list = 1;
  const PriceChanges* changes = nullptr;  // none: every changed price is kList
};

// Writes what the lists `saved` now hold (read from their files in `dir`)
// into the archive in one transaction, and catches up any other list file
// the archive has not yet taken (a save whose archive write failed or was
// cut short). A missing archive is made first from the list files and the
// backups (RebuildArchive). Never throws: the reason the archive could not
// be written, if it could not; the lists stand either way.
std::optional<std::string> ArchiveSavedLists(const std::filesystem::path& dir,
                                             const std::vector<SavedList>& saved) noexcept;

// What a rebuild took.
struct RebuildSummary {
  int files = 0;  // list files read (lists and backups)
  int weeks = 0;  // weeks the archive holds after it
};

// Makes the archive (or adds to it) from the three list files and every
// list file in backups/: merged, never deleting; for each stock and date the
// newest file (by its modification time, the list files last) wins. Throws
// ArchiveUnavailable when the archive cannot be written.
RebuildSummary RebuildArchive(const std::filesystem::path& dir);

}  // namespace tarvex
