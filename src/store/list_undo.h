// Taking a save back: undo (the list as it was before its last save, from
// backups/DATAn-last.LIS; a second undo redoes), restore (any file put back
// as a list) and the listing of a list's backups. Each is itself a save
// (store/list_save.h), so it keeps what it replaces and can be undone.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/failure.h"

namespace tarvex {

// Nothing to undo or restore, or a file that is no list: the reason.
struct UndoRefused : RunFailure {
  using RunFailure::RunFailure;
};

// What a list file holds, as the listing and the reports tell it.
struct ListSummary {
  bool loads = false;
  std::string problem;  // why it does not load
  int stocks = 0;
  int periods = 0;
  std::string lastDate;  // ISO, empty when the last period has no date
};

ListSummary SummaryOfListFile(const std::filesystem::path& path, int list);
// "10 periods, the last 2026-12-18" / "does not load: ..."
std::string SummaryText(const ListSummary& summary);

// One list put back by undo or restore.
struct ListPutBack {
  int list = 1;
  ListSummary now;                            // what the list file holds now
  std::optional<std::string> archiveFailure;  // why the archive was not written
};

// Puts back the list as it was before its last save (swapping the list
// file and backups/DATAn-last.LIS). When that save was of several lists
// (the sort of all lists), all of them are put back together; when one of
// those was saved again since, nothing is (UndoRefused says which).
// UndoRefused too when there is nothing to undo.
std::vector<ListPutBack> UndoLastSave(const std::filesystem::path& dir, int list);

// Puts `file` back as the list file of `list` byte for byte; the replaced
// file becomes DATAn-last.LIS, so undo takes the restore back. A file that
// is not there or does not load as a list is refused (UndoRefused).
ListPutBack RestoreListFile(const std::filesystem::path& dir, int list,
                            const std::filesystem::path& file);

// A backup of a list: a daily one, the copy for undo, a damaged list kept.
struct BackupEntry {
  std::filesystem::path path;
  int list = 1;
  std::string kind;  // "daily", "undo", "damaged"
  ListSummary summary;
};

// The backups of `list` (all three when no value), by list, then the
// daily ones oldest first, then the damaged ones, then the copy for undo.
std::vector<BackupEntry> ListBackupFiles(const std::filesystem::path& dir, std::optional<int> list);

}  // namespace tarvex
