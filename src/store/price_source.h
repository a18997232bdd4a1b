// Where a list's prices came from, kept with each archived week, and what
// the run records of it between a change and the save that archives it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvex {

struct StockList;

// typed: entered by hand; imported: the screen program's import of price
// files; batch: `tarvex import`; corrected: the edit of a period's prices;
// split: adjusted for a split; list: taken from a list file whose prices'
// origin is not known (the first fill, a rebuild, undo, restore, a price
// moved with its period date).
enum class PriceSource { kTyped, kImported, kBatch, kCorrected, kSplit, kList };

// "typed", "imported", "batch", "corrected", "split", "list".
std::string_view SourceName(PriceSource source);
// The source of a name SourceName gives; no value for any other text.
std::optional<PriceSource> SourceNamed(std::string_view name);

// The archive's key of a stock name: its ticker (TickerOf), else the name.
std::string ArchiveStockKey(std::string_view name);

// A split of a stock: its prices were multiplied by b and divided by a.
struct SplitRecord {
  std::string stock;  // the archive's key of the stock (ArchiveStockKey)
  float a = 1;
  float b = 1;
};

// What changed the prices of the lists since they were last archived: the
// source of each changed price by stock and date, the splits, and whether
// a new indicator reading was made. A price that changed without a mark
// gets `otherwise`.
class PriceChanges {
 public:
  PriceChanges() = default;
  explicit PriceChanges(PriceSource otherwise) : otherwise_(otherwise) {}

  // The price of the stock named `name` in the period dated `date` came
  // from `source` (the later mark wins).
  void Mark(std::string_view name, float date, PriceSource source);
  // The stock named `name` was split a for b.
  void MarkSplit(std::string_view name, float a, float b);
  // Every dated price of `slot` in `sl` came from `source`.
  void MarkSlot(const StockList& sl, int slot, PriceSource source);
  // A new indicator reading was added to list 1.
  void MarkReading() { newReading_ = true; }

  // The source of a changed price of the stock `stock` (its key) at the
  // stored date `date`.
  PriceSource SourceOf(const std::string& stock, float date) const;
  const std::vector<SplitRecord>& Splits() const { return splits_; }
  bool NewReading() const { return newReading_; }

  // Forgets everything (after the archive took it, or when the list in
  // memory is replaced by a load).
  void Clear();

 private:
  std::map<std::pair<std::string, std::int32_t>, PriceSource> marks_;
  std::vector<SplitRecord> splits_;
  PriceSource otherwise_ = PriceSource::kList;
  bool newReading_ = false;
};

}  // namespace tarvex
