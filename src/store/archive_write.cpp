// The archive's share of a list save, and the rebuild.
#include <algorithm>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "base/conversions.h"
#include "store/archive_dates.h"
#include "store/archive_update.h"
#include "store/date_window.h"
#include "store/list_backups.h"
#include "store/list_counts.h"
#include "store/list_file.h"
#include "store/list_save.h"
#include "store/price_archive.h"

namespace tarvex {

namespace {

// Adds a week or updates the one with the same stock and date. The expressions in SET see the row
// as it was before the update, so the source test compares the old price although price is
// assigned too. An archived 12.5 marked 'typed' stays 'typed' when 12.5 comes in again; 13 brings
// its own source. Name and list follow the incoming row in both cases.
constexpr const char* kUpsertWeek =
    "INSERT INTO weekly_price (stock, date, name, list, price, source)"
    " VALUES (?1, ?2, ?3, ?4, ?5, ?6)"
    " ON CONFLICT (stock, date) DO UPDATE SET name = excluded.name, list = excluded.list,"
    " source = CASE WHEN weekly_price.price = excluded.price THEN weekly_price.source"
    "               ELSE excluded.source END,"
    " price = excluded.price";

// A price the archive keeps: a number above 0 (no price, an undefined or
// a negative one is none).
bool Archived(float price) { return price > 0 && price < 1e30f; }

struct Span {
  std::string first, last;  // ISO dates; empty when the list has no dated period
};

// Looks at each period rather than taking the first and last, so the span does not depend on the
// periods being in date order. Dates that are not real are passed over, and 0 marks that none has
// been found yet. DateBefore does the comparing, since as plain numbers 000107 would come before
// 991231.
Span SpanOf(const StockList& sl) {
  Span span;
  const int periods = WholePeriodCount(sl);
  float first = 0, last = 0;
  for (int p = 1; p <= periods; ++p) {
    const float d = sl.PeriodDates[p];
    if (!IsRealDate(d)) continue;
    if (first == 0 || DateBefore(d, first)) first = d;
    if (last == 0 || DateBefore(last, d)) last = d;
  }
  if (first != 0) {
    span.first = ArchiveDate(first);
    span.last = ArchiveDate(last);
  }
  return span;
}

// List 1's newest reading, dated by its last period.
void WriteNewestReading(ArchiveDb& db, const StockList& sl) {
  const int count = static_cast<int>(sl.IndicatorState[4]);
  const int periods = WholePeriodCount(sl);
  // The count is also the index of the newest reading, so one outside 1 to kHistory - 1 must not
  // reach the array. Without a period there is no date to file the reading under.
  if (count < 1 || count >= kHistory || periods < 1) return;
  const float last = sl.PeriodDates[periods];
  if (!IsRealDate(last)) return;
  Statement put(db, "INSERT OR REPLACE INTO indicator_reading (date, reading) VALUES (?1, ?2)");
  put.Bind(1, ArchiveDate(last)).Bind(2, static_cast<double>(sl.IndicatorHistory[count])).Run();
}

// Rescales the stock's archived weeks dated strictly before `before`; the week on that date and
// later ones are left to the list's own prices. With b 1 and a 2, an archived 40 becomes 20.
void ScaleForSplit(ArchiveDb& db, const std::string& stock, const std::string& before,
                   const SplitRecord& split) {
  Statement rows(db, "SELECT date, price FROM weekly_price WHERE stock = ?1 AND date < ?2");
  rows.Bind(1, stock).Bind(2, before);
  // The new prices are gathered first and written after the query has ended, so the table is not
  // changed under a running SELECT.
  std::vector<std::pair<std::string, float>> scaled;
  while (rows.Step()) {
    // As the list's own prices are scaled: times b, divided by a, stored.
    const double price = rows.Real(1);
    const float value = Store(Divide(price * split.b, split.a));
    scaled.emplace_back(rows.Text(0), value);
  }
  Statement put(db,
                "UPDATE weekly_price SET price = ?3, source = 'split'"
                " WHERE stock = ?1 AND date = ?2");
  Statement drop(db, "DELETE FROM weekly_price WHERE stock = ?1 AND date = ?2");
  for (const auto& [date, price] : scaled) {
    // A price that scales to 0 or out of range is no price, and the table's CHECK refuses 0, so
    // the week is deleted instead.
    if (Archived(price)) {
      put.Bind(1, stock).Bind(2, date).Bind(3, static_cast<double>(price)).Run();
    } else {
      drop.Bind(1, stock).Bind(2, date).Run();
    }
  }
}

}  // namespace

std::optional<ListForArchive> ReadListForArchive(const std::filesystem::path& path, int list) {
  try {
    const std::optional<std::string> bytes = ReadSmallFile(path);
    if (!bytes) return std::nullopt;
    ListForArchive l;
    l.list = list;
    // Taken from the raw bytes, so any change to the file gives the archive something to compare,
    // whether or not it alters a price.
    l.fingerprint = BytesFingerprint(*bytes);
    l.sl = std::make_unique<StockList>();
    l.sl->FillConstantTables();
    l.sl->CurrentList = list;
    ReadListFile(*l.sl, path);
    EmptySlotsAbove(*l.sl);
    return l;
  } catch (const RunFailure&) {
    // A list that fails to load becomes no value, which lets the callers pass over it and go on.
    // Exceptions of other types still leave the function.
    return std::nullopt;
  }
}

std::optional<std::string> ArchivedFingerprint(ArchiveDb& db, int list) {
  Statement q(db, "SELECT fingerprint FROM archived_list WHERE list = ?1");
  q.Bind(1, static_cast<std::int64_t>(list));
  if (!q.Step()) return std::nullopt;
  std::string found = q.Text(0);
  // The text is copied out first, because Run steps past the row; it then leaves the statement
  // reset.
  q.Run();
  return found;
}

// Callers write this after the list's weeks and in the same transaction, so a noted fingerprint is
// not committed without them.
void NoteArchivedList(ArchiveDb& db, const ListForArchive& l) {
  Statement put(db, "INSERT OR REPLACE INTO archived_list (list, fingerprint) VALUES (?1, ?2)");
  put.Bind(1, static_cast<std::int64_t>(l.list)).Bind(2, l.fingerprint).Run();
}

// Takes each stock in two stages: pending splits rescale the weeks before the span, then the weeks
// within the span are brought in line with the list. `splitsDone` runs parallel to
// changes.Splits() and needs an entry for each split.
void WriteSavedList(ArchiveDb& db, const ListForArchive& l, const PriceChanges& changes,
                    std::vector<bool>& splitsDone) {
  const StockList& sl = *l.sl;
  const Span span = SpanOf(sl);
  const int stocks = WholeStockCount(sl);
  const int periods = WholePeriodCount(sl);
  Statement inSpan(db,
                   "SELECT date, price, source FROM weekly_price"
                   " WHERE stock = ?1 AND date BETWEEN ?2 AND ?3");
  Statement drop(db, "DELETE FROM weekly_price WHERE stock = ?1 AND date = ?2");
  Statement put(db,
                "INSERT OR REPLACE INTO weekly_price (stock, date, name, list, price, source)"
                " VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
  // A list without a dated period has no weeks to write.
  for (int s = 1; s <= stocks && !span.first.empty(); ++s) {
    const std::string& name = sl.StockNames[s];
    if (name.empty() || name == EmptySlotName) continue;
    const std::string stock = ArchiveStockKey(name);
    const std::vector<SplitRecord>& splits = changes.Splits();
    for (std::size_t k = 0; k < splits.size(); ++k) {
      if (splitsDone[k] || splits[k].stock != stock) continue;
      // Marked by index, so a second slot with the same stock key does not scale the same weeks
      // again. A split whose stock is not met in this list stays unmarked.
      splitsDone[k] = true;
      ScaleForSplit(db, stock, span.first, splits[k]);
    }
    // What the archive holds within the span, then the list's weeks.
    std::map<std::string, std::pair<double, std::string>> held;
    // Reading until Step returns false also resets the statement, which lets it be bound again for
    // the next stock.
    inSpan.Bind(1, stock).Bind(2, span.first).Bind(3, span.last);
    while (inSpan.Step()) held[inSpan.Text(0)] = {inSpan.Real(1), inSpan.Text(2)};
    std::map<std::string, float> dates;  // the list's dates, with the stock's price there
    for (int p = 1; p <= periods; ++p) {
      if (IsRealDate(sl.PeriodDates[p]))
        dates[ArchiveDate(sl.PeriodDates[p])] = sl.PriceTable[s][p];
    }
    for (const auto& [date, old] : held) {
      if (!dates.count(date)) drop.Bind(1, stock).Bind(2, date).Run();
    }
    for (int p = 1; p <= periods; ++p) {
      const float price = sl.PriceTable[s][p];
      if (!IsRealDate(sl.PeriodDates[p]) || !Archived(price)) continue;
      const std::string date = ArchiveDate(sl.PeriodDates[p]);
      const auto old = held.find(date);
      // The archive stores the float price widened to double, so an unchanged price compares
      // exactly equal. An archived 12.5 marked 'imported' keeps that source when the list still
      // has 12.5; if the list now has 13, the source comes from `changes`.
      const std::string source =
          old != held.end() && old->second.first == static_cast<double>(price)
              ? old->second.second
              : std::string(SourceName(changes.SourceOf(stock, sl.PeriodDates[p])));
      put.Bind(1, stock)
          .Bind(2, date)
          .Bind(3, name)
          .Bind(4, static_cast<std::int64_t>(l.list))
          .Bind(5, static_cast<double>(price))
          .Bind(6, source)
          .Run();
    }
  }
  // Only list 1 supplies readings, and here only when the save recorded a new one.
  if (l.list == 1 && changes.NewReading()) WriteNewestReading(db, sl);
}

// Needs no span, as it only adds or updates. Where two files disagree on a week, the one merged
// later wins, so the order of the calls matters.
void MergeListFile(ArchiveDb& db, const ListForArchive& l) {
  const StockList& sl = *l.sl;
  const int stocks = WholeStockCount(sl);
  const int periods = WholePeriodCount(sl);
  Statement put(db, kUpsertWeek);
  for (int s = 1; s <= stocks; ++s) {
    const std::string& name = sl.StockNames[s];
    if (name.empty() || name == EmptySlotName) continue;
    const std::string stock = ArchiveStockKey(name);
    for (int p = 1; p <= periods; ++p) {
      const float price = sl.PriceTable[s][p];
      if (!IsRealDate(sl.PeriodDates[p]) || !Archived(price)) continue;
      put.Bind(1, stock)
          .Bind(2, ArchiveDate(sl.PeriodDates[p]))
          .Bind(3, name)
          .Bind(4, static_cast<std::int64_t>(l.list))
          .Bind(5, static_cast<double>(price))
          .Bind(6, SourceName(PriceSource::kList))
          .Run();
    }
  }
  // A file alone does not tell whether its reading is new, so it is written each time; a reading
  // already held for that date is replaced.
  if (l.list == 1) WriteNewestReading(db, sl);
}

int MergeFolder(ArchiveDb& db, const std::filesystem::path& dir, const std::vector<int>& saving) {
  struct Found {
    std::filesystem::file_time_type time;
    std::filesystem::path path;
    int list;
  };
  std::vector<Found> backups;
  std::error_code ec;
  // With the error code passed, a backup folder that is missing or cannot be opened gives an empty
  // loop instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(BackupFolder(dir), ec)) {
    const std::string name = entry.path().filename().string();
    for (int n = 1; n <= 3; ++n) {
      const std::string stem = ListStem(n) + "-";
      // The length test comes first: it asks for at least one character between the stem and
      // ".LIS", and keeps the start position of the last comparison in range.
      if (name.size() > stem.size() + 4 && name.compare(0, stem.size(), stem) == 0 &&
          name.compare(name.size() - 4, 4, ".LIS") == 0 && entry.is_regular_file(ec)) {
        backups.push_back({entry.last_write_time(ec), entry.path(), n});
      }
    }
  }
  // The newest file wins: the backups oldest first, the list files last.
  std::sort(backups.begin(), backups.end(), [](const Found& a, const Found& b) {
    // The path settles equal times, so the merge order does not depend on the order the folder is
    // listed in.
    return a.time != b.time ? a.time < b.time : a.path < b.path;
  });
  int files = 0;
  for (const Found& f : backups) {
    if (const std::optional<ListForArchive> l = ReadListForArchive(f.path, f.list)) {
      MergeListFile(db, *l);
      ++files;
    }
  }
  for (int n = 1; n <= 3; ++n) {
    if (std::find(saving.begin(), saving.end(), n) != saving.end()) continue;
    if (const std::optional<ListForArchive> l = ReadListForArchive(dir / ListFileName(n), n)) {
      MergeListFile(db, *l);
      // Backups are not noted: the fingerprint is later compared with the current list file.
      NoteArchivedList(db, *l);
      ++files;
    }
  }
  return files;
}

// Does all its work in one transaction and reports failure as text, no value meaning success. An
// exception destroys `db`, whose destructor rolls back, so either all the lists are archived or
// none. The order is the folder for a new archive, then lists left behind, then the lists just
// saved.
std::optional<std::string> ArchiveSavedLists(const std::filesystem::path& dir,
                                             const std::vector<SavedList>& saved) noexcept {
  try {
    ArchiveDb db(ArchivePath(dir), ArchiveDb::Mode::kWrite);
    // Begin checks the version again under the write lock, so Fresh is asked only after it.
    db.Begin();
    // A new archive first takes what the lists and backups still hold.
    if (db.Fresh()) {
      std::vector<int> saving;
      for (const SavedList& s : saved) saving.push_back(s.list);
      MergeFolder(db, dir, saving);
    }
    const PriceChanges none;
    auto savedEntry = [&saved](int list) -> const SavedList* {
      for (const SavedList& s : saved) {
        if (s.list == list) return &s;
      }
      return nullptr;
    };
    // A list whose file the archive has not taken yet (a save whose archive
    // write failed or was cut short) is caught up, before the lists saved.
    for (int n = 1; n <= 3; ++n) {
      // Lists being saved are left to the last loop, where their recorded changes supply the
      // sources and splits.
      if (savedEntry(n)) continue;
      const std::optional<ListForArchive> l = ReadListForArchive(dir / ListFileName(n), n);
      // A list never noted has no fingerprint and so counts as different. After a fresh merge the
      // noted lists match and are skipped.
      if (!l || ArchivedFingerprint(db, n) == l->fingerprint) continue;
      std::vector<bool> done;
      WriteSavedList(db, *l, none, done);
      NoteArchivedList(db, *l);
    }
    for (const SavedList& s : saved) {
      const std::optional<ListForArchive> l =
          ReadListForArchive(dir / ListFileName(s.list), s.list);
      // A file that does not load is passed over without a note, so a later save can still catch
      // it up.
      if (!l) continue;
      const PriceChanges& changes = s.changes ? *s.changes : none;
      std::vector<bool> done(changes.Splits().size(), false);
      WriteSavedList(db, *l, changes, done);
      NoteArchivedList(db, *l);
    }
    db.Commit();
    return std::nullopt;
  } catch (const std::exception& failure) {
    return std::string(failure.what());
  } catch (...) {
    return std::string("unknown failure");
  }
}

// Merges the folder into whatever the archive already holds; existing weeks that no file mentions
// stay. Failures are not caught here but reach the caller.
RebuildSummary RebuildArchive(const std::filesystem::path& dir) {
  ArchiveDb db(ArchivePath(dir), ArchiveDb::Mode::kWrite);
  db.Begin();
  RebuildSummary summary;
  summary.files = MergeFolder(db, dir);
  db.Commit();
  Statement count(db, "SELECT count(*) FROM weekly_price");
  count.Step();
  // Counts the whole table, including weeks that were there before the merge.
  summary.weeks = static_cast<int>(count.Int(0));
  return summary;
}

}  // namespace tarvex
