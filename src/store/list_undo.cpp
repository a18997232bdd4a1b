/*
 * Takes saves back and tells what each backup holds. Undo settles which lists go together by
 * comparing file fingerprints with the note of the last save of several lists, then reads their
 * kept copies and hands them all to one SaveLists call. Restore sends a single chosen file the
 * same way after a trial load. Both make their own checks before SaveLists runs, so a refusal from
 * them leaves the list files as they were. Summaries load a file into a scratch list, apart from
 * any StockList in use.
 */
#include "store/list_undo.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "base/conversions.h"
#include "store/file_identity.h"
#include "store/list_backups.h"
#include "store/list_csv.h"
#include "store/list_file.h"
#include "store/list_save.h"
#include "store/stock_list.h"

namespace tarvex {

namespace {

std::filesystem::path ListPath(const std::filesystem::path& dir, int list) {
  return dir / ListFileName(list);
}

std::string FileName(int list) { return ListFileName(list); }

// A missing file and an unreadable one both give no value, which never equals a noted fingerprint,
// so such a list matches no state in ListsToUndo.
std::optional<std::string> FingerprintOf(const std::filesystem::path& path) {
  try {
    const std::optional<std::string> bytes = ReadSmallFile(path);
    if (bytes) return BytesFingerprint(*bytes);
  } catch (const RunFailure&) {
  }
  return std::nullopt;
}

// What the note of the last save of several lists says of each list: the
// fingerprints of its list file and of its DATAn-last.LIS after that save.
struct NotedList {
  std::string after;
  std::string before;
};

std::map<int, NotedList> ReadGroupNote(const std::filesystem::path& dir) {
  std::map<int, NotedList> noted;
  std::string text;
  try {
    text = ReadSmallFile(GroupNotePath(dir)).value_or("");
  } catch (const RunFailure&) {
    return noted;
  }
  std::istringstream lines(text);
  int list = 0;
  NotedList n;
  // Takes whitespace-separated triples and stops at the first one that is cut short or does not
  // begin with a number; the triples before it still count.
  while (lines >> list >> n.after >> n.before) {
    if (list >= 1 && list <= 3) noted[list] = n;
  }
  return noted;
}

// The lists that an undo of `list` takes back: the lists of the last save
// of several when that is still the last save of each of them (all as that
// save left them, or all as its undo left them), else `list` alone.
std::vector<int> ListsToUndo(const std::filesystem::path& dir, int list) {
  const std::map<int, NotedList> noted = ReadGroupNote(dir);
  if (noted.find(list) == noted.end()) return {list};
  // Bits, because both states can hold at once: a save that changed no byte has the same
  // fingerprint before and after, which gives 3.
  enum State { Saved = 1, Undone = 2 };
  auto stateOf = [&](int m) {
    const NotedList& n = noted.at(m);
    const auto file = FingerprintOf(ListPath(dir, m));
    const auto last = FingerprintOf(LastCopyPath(dir, m));
    int state = 0;
    // With A noted as after and B as before, list file A and copy B mean Saved; an undo swaps the
    // two, so B and A mean Undone.
    if (file == n.after && last == n.before) state |= Saved;
    if (file == n.before && last == n.after) state |= Undone;
    return state;
  };
  int common = stateOf(list);
  // This list was saved again since: its last save is its own.
  if (common == 0) return {list};
  std::vector<int> lists;
  for (const auto& [m, n] : noted) {
    lists.push_back(m);
    if (m == list) continue;
    // Keeps only the states that every list so far shares: 3 and 1 leave 1, while one list Saved
    // (1) and another Undone (2) leave 0, and the undo is refused.
    common &= stateOf(m);
    if (common == 0) {
      throw UndoRefused(FileName(list) +
                        " was last saved together with the other lists (the sort "
                        "of all lists), and " +
                        FileName(m) +
                        " was saved again since: undoing one list alone would split the sorted "
                        "stocks; nothing changed (tarvex restore puts back one file)");
    }
  }
  return lists;
}

}  // namespace

ListSummary SummaryOfListFile(const std::filesystem::path& path, int list) {
  ListSummary s;
  auto scratch = std::make_unique<StockList>();
  scratch->FillConstantTables();
  scratch->CurrentList = list;
  try {
    ReadListFile(*scratch, path);
  } catch (const RunFailure& e) {
    s.problem = e.what();
    return s;
  }
  s.loads = true;
  s.stocks = RoundToWhole(scratch->StockCount);
  // The count comes from the file, so it is clamped to 0..52 before it serves as an index into
  // PeriodDates, which has 56 entries.
  s.periods = std::clamp(RoundToWhole(scratch->PeriodCount), 0, kMaxPeriods);
  if (s.periods > 0) s.lastDate = IsoDate(scratch->PeriodDates[s.periods]);
  return s;
}

std::string SummaryText(const ListSummary& s) {
  if (!s.loads) return "does not load: " + s.problem;
  std::string text = std::to_string(s.stocks) + (s.stocks == 1 ? " stock, " : " stocks, ") +
                     std::to_string(s.periods) + (s.periods == 1 ? " period" : " periods");
  if (s.periods > 0) text += s.lastDate.empty() ? ", the last undated" : ", the last " + s.lastDate;
  return text;
}

std::vector<ListPutBack> UndoLastSave(const std::filesystem::path& dir, int list) {
  std::error_code ec;
  // With ec passed, a file system error counts as no copy and ends in the refusal below instead of
  // an exception.
  if (!std::filesystem::is_regular_file(LastCopyPath(dir, list), ec)) {
    throw UndoRefused("nothing to undo for " + FileName(list) +
                      ": no file replaced by its last save "
                      "is kept (backups/" +
                      LastCopyPath(dir, list).filename().string() + ")");
  }
  const std::vector<int> lists = ListsToUndo(dir, list);
  std::vector<ListToSave> items;
  for (const int m : lists) {
    // Every copy is held in memory before SaveLists starts, because the save puts the replaced
    // files where these copies are. A missing one stops the undo before any list is written.
    std::optional<std::string> bytes = ReadSmallFile(LastCopyPath(dir, m));
    if (!bytes) {
      throw UndoRefused("nothing to undo for " + FileName(m) + ": backups/" +
                        LastCopyPath(dir, m).filename().string() + " is missing");
    }
    items.push_back({m, std::move(*bytes), std::nullopt});
  }
  const std::optional<std::string> archiveFailure =
      SaveLists(dir, std::move(items), [](int) { return true; });
  std::vector<ListPutBack> done;
  for (const int m : lists)
    done.push_back({m, SummaryOfListFile(ListPath(dir, m), m), archiveFailure});
  return done;
}

ListPutBack RestoreListFile(const std::filesystem::path& dir, int list,
                            const std::filesystem::path& file) {
  std::optional<std::string> bytes;
  try {
    // The bytes are in memory before the save, so the file may be DATAn-last.LIS itself, which the
    // save replaces.
    bytes = ReadSmallFile(file);
  } catch (const FileFailure& e) {
    throw UndoRefused(file.string() + " cannot be read: " + std::string(std::strerror(e.error)));
  }
  if (!bytes) throw UndoRefused("no such file: " + file.string());
  const ListSummary summary = SummaryOfListFile(file, list);
  if (!summary.loads) {
    throw UndoRefused(file.string() + " is not a list that loads (" + summary.problem +
                      "); nothing changed");
  }
  const std::optional<std::string> archiveFailure =
      SaveLists(dir, {{list, std::move(*bytes), std::nullopt}}, [](int) { return true; });
  return {list, SummaryOfListFile(ListPath(dir, list), list), archiveFailure};
}

std::vector<BackupEntry> ListBackupFiles(const std::filesystem::path& dir,
                                         std::optional<int> list) {
  std::vector<BackupEntry> found;
  std::error_code ec;
  // A missing backups folder sets ec and yields an end iterator, so the result is empty and not an
  // error.
  for (const auto& entry : std::filesystem::directory_iterator(BackupFolder(dir), ec)) {
    const std::string name = entry.path().filename().string();
    for (int n = 1; n <= 3; ++n) {
      if (list && *list != n) continue;
      const std::string stem = ListStem(n) + "-";
      // The length test comes first: it leaves at least one character between stem and extension
      // and keeps the subtractions from wrapping below zero. DATA1-last.LIS has 14 characters;
      // less 6 for the stem and 4 for the extension, rest is the 4 of "last".
      if (name.size() <= stem.size() + 4 || name.compare(0, stem.size(), stem) != 0 ||
          name.compare(name.size() - 4, 4, ".LIS") != 0) {
        continue;
      }
      BackupEntry b;
      b.path = entry.path();
      b.list = n;
      const std::string rest = name.substr(stem.size(), name.size() - stem.size() - 4);
      if (rest == "last") {
        b.kind = "undo";
      } else if (rest.rfind("damaged-", 0) == 0) {
        b.kind = "damaged";
      } else if (rest.size() == 10 && rest[4] == '-' && rest[7] == '-') {
        b.kind = "daily";
      } else {
        continue;
      }
      b.summary = SummaryOfListFile(b.path, n);
      found.push_back(std::move(b));
    }
  }
  auto rank = [](const BackupEntry& b) {
    return b.kind == "daily" ? 0 : b.kind == "damaged" ? 1 : 2;
  };
  std::sort(found.begin(), found.end(), [&](const BackupEntry& a, const BackupEntry& b) {
    if (a.list != b.list) return a.list < b.list;
    if (rank(a) != rank(b)) return rank(a) < rank(b);
    // Daily names of one list differ only in their YYYY-MM-DD part, so path order is date order.
    return a.path < b.path;
  });
  return found;
}

}  // namespace tarvex
