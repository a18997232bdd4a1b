// The steps the archive's writers share: a list file read for the archive,
// a saved list written in (the list the truth within its span), a file
// merged in (nothing deleted), and the note of the file each list was last
// taken from.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "store/archive_db.h"
#include "store/price_source.h"
#include "store/stock_list.h"

namespace tarvex {

struct ListForArchive {
  int list = 1;
  std::string fingerprint;  // of the file's bytes (BytesFingerprint)
  std::unique_ptr<StockList> sl;
};

// The list file `path` of list `list` as the archive reads it; no value
// when it is missing or does not load.
std::optional<ListForArchive> ReadListForArchive(const std::filesystem::path& path, int list);

// The fingerprint of the file each list's weeks were last taken from.
std::optional<std::string> ArchivedFingerprint(ArchiveDb& db, int list);
void NoteArchivedList(ArchiveDb& db, const ListForArchive& l);

// Writes the weeks of a saved list: within its span the list is the truth
// (its prices replace the archived ones, archived dates it no longer has
// are removed), and the splits of `changes` scale the stock's weeks before
// the span. `splitsDone` marks the splits already applied in this write.
// An unchanged price keeps its archived source.
void WriteSavedList(ArchiveDb& db, const ListForArchive& l, const PriceChanges& changes,
                    std::vector<bool>& splitsDone);

// Merges the weeks of a list file in: its prices replace the archived ones
// of the same stock and date (an unchanged price keeps its source), and
// nothing is removed. List 1's newest reading is dated by its last period.
void MergeListFile(ArchiveDb& db, const ListForArchive& l);

// Merges the list files and backups of `dir` into the archive, oldest
// first, leaving out the list files of the lists `saving` (a save writes
// them next, with their sources); returns how many files were read.
int MergeFolder(ArchiveDb& db, const std::filesystem::path& dir,
                const std::vector<int>& saving = {});

}  // namespace tarvex
