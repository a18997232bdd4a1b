/*
 * Keeps the source of each changed price under its stock key and date until it is looked up or
 * cleared. The marking methods take a stock's name and make the key themselves, whereas SourceOf
 * expects the finished key.
 */
#include "store/price_source.h"

#include <array>

#include "store/date_window.h"
#include "store/list_counts.h"
#include "store/stock_list.h"
#include "store/stock_ticker.h"

namespace tarvex {

namespace {

// One table serves both directions, so a new source needs its row here: without it SourceName
// falls back to "list" and SourceNamed cannot return it.
constexpr std::array<std::pair<PriceSource, std::string_view>, 6> kNames = {{
    {PriceSource::kTyped, "typed"},
    {PriceSource::kImported, "imported"},
    {PriceSource::kBatch, "batch"},
    {PriceSource::kCorrected, "corrected"},
    {PriceSource::kSplit, "split"},
    {PriceSource::kList, "list"},
}};

}  // namespace

std::string_view SourceName(PriceSource source) {
  for (const auto& [s, name] : kNames) {
    if (s == source) return name;
  }
  return "list";
}

std::optional<PriceSource> SourceNamed(std::string_view name) {
  for (const auto& [s, n] : kNames) {
    if (n == name) return s;
  }
  return std::nullopt;
}

std::string ArchiveStockKey(std::string_view name) {
  std::optional<std::string> ticker = TickerOf(name);
  if (ticker && !ticker->empty()) return *ticker;
  return std::string(name);
}

void PriceChanges::Mark(std::string_view name, float date, PriceSource source) {
  if (!IsRealDate(date)) return;
  marks_[{ArchiveStockKey(name), DateOrder(date)}] = source;
}

void PriceChanges::MarkSlot(const StockList& sl, int slot, PriceSource source) {
  const int periods = WholePeriodCount(sl);
  for (int p = 1; p <= periods; ++p) {
    // A 0 means no price, so that period gets no mark.
    if (sl.PriceTable[slot][p] != 0) Mark(sl.StockNames[slot], sl.PeriodDates[p], source);
  }
}

void PriceChanges::MarkSplit(std::string_view name, float a, float b) {
  splits_.push_back({ArchiveStockKey(name), a, b});
}

PriceSource PriceChanges::SourceOf(const std::string& stock, float date) const {
  // The date goes through DateOrder just as in Mark; a key built otherwise would miss the mark.
  const auto found = marks_.find({stock, DateOrder(date)});
  return found == marks_.end() ? otherwise_ : found->second;
}

// The fallback source otherwise_ stays as constructed.
void PriceChanges::Clear() {
  marks_.clear();
  splits_.clear();
  newReading_ = false;
}

}  // namespace tarvex
