#include "store/list_save.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <unistd.h>

#include "devices/file_group.h"
#include "devices/text_file.h"
#include "store/list_backups.h"
#include "store/list_file.h"
#include "store/price_archive.h"
#include "store/stock_list.h"

namespace tarvex {

namespace {

constexpr const char* kPendingEnd = ".pending";
constexpr std::size_t kChunk = 4096;
constexpr std::uintmax_t kLargestCopy = 1 << 20;

std::filesystem::path ListPath(const std::filesystem::path& dir, int list) {
  return dir / ListFileName(list);
}

bool IsRegular(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// Whether the regular file at `path` loads as the list `list`.
bool LoadsAsList(const std::filesystem::path& path, int list) {
  auto scratch = std::make_unique<StockList>();
  scratch->CurrentList = list;
  try {
    ReadListFile(*scratch, path);
    return true;
  } catch (const RunFailure&) {
    return false;
  }
}

// The bytes of a list without stocks or periods, as a missing file loads.
std::string EmptyListBytes() {
  auto empty = std::make_unique<StockList>();
  empty->FillConstantTables();
  return ListFileText(*empty);
}

std::optional<std::string> FingerprintOfFile(const std::filesystem::path& path) {
  try {
    const std::optional<std::string> bytes = ReadSmallFile(path);
    if (!bytes) return std::nullopt;
    return BytesFingerprint(*bytes);
  } catch (const RunFailure&) {
    return std::nullopt;
  }
}

// A name in the backups folder for a damaged list that no earlier one has.
std::filesystem::path DamagedPath(const std::filesystem::path& dir, int list) {
  const std::string stem = ListStem(list) + "-damaged-" + BackupDay() + "-" + BackupTime();
  std::filesystem::path path = BackupFolder(dir) / (stem + ".LIS");
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(path, ec)); ++n) {
    path = BackupFolder(dir) / (stem + "-" + std::to_string(n) + ".LIS");
  }
  return path;
}

void WriteInChunks(PrintTarget& out, const std::string& bytes) {
  for (std::size_t at = 0; at < bytes.size(); at += kChunk) {
    out.PrintText(std::string_view(bytes).substr(at, kChunk));
  }
}

}  // namespace

ListChangedElsewhere::ListChangedElsewhere(int list)
    : RunFailure(ListFileName(list) + " was changed by another program"), list(list) {}

std::string BytesFingerprint(const std::string& bytes) {
  std::uint64_t h = 14695981039346656037ull;
  for (const unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

std::filesystem::path GroupNotePath(const std::filesystem::path& dir) {
  return BackupFolder(dir) / "LISTS-last.txt";
}

ListSave::ListSave(std::filesystem::path dir, std::vector<ListToSave> lists,
                   const OverwriteQuestion& overwrite)
    : dir_(std::move(dir)) {
  for (ListToSave& item : lists) {
    Member m;
    m.target = TextFileWriter::FinalTarget(ListPath(dir_, item.list));
    m.item = std::move(item);
    members_.push_back(std::move(m));
  }
  // First the question, before anything is touched. A file removed
  // meanwhile loses nothing by the save.
  for (const Member& m : members_) {
    const FileIdentity now = IdentityOf(m.target);
    if (m.item.seen && now.exists && now != *m.item.seen && !overwrite(m.item.list)) {
      throw ListChangedElsewhere(m.item.list);
    }
  }
  const bool group = members_.size() > 1;
  std::ostringstream note;
  try {
    for (Member& m : members_) {
      const int list = m.item.list;
      if (auto failed = BackUpListFile(dir_, list, m.target); failed && !backupFailure_) {
        backupFailure_ = failed;
      }
      const bool old = IsRegular(m.target);
      if (old && !LoadsAsList(m.target, list)) {
        // A list that does not load is never overwritten unseen: it goes to
        // the backups first, or the save does not happen.
        MakeBackupFolder(dir_);
        const std::filesystem::path kept = DamagedPath(dir_, list);
        // A second name for the file where the file system allows it (a
        // damaged file may be large), else a copy.
        if (::link(m.target.c_str(), kept.c_str()) != 0) CopyWholeFile(m.target, kept);
        damaged_.emplace_back(list, kept);
      }
      const std::string fingerprint = BytesFingerprint(m.item.bytes);
      std::filesystem::path pending = LastCopyPath(dir_, list);
      pending += "." + fingerprint + kPendingEnd;
      std::optional<std::string> oldFingerprint;
      try {
        std::error_code ec;
        if (old && std::filesystem::file_size(m.target, ec) > kLargestCopy && !ec) {
          // No list is that large: undo would have no list to put back.
          m.dropLast = true;
        } else if (old) {
          MakeBackupFolder(dir_);
          CopyWholeFile(m.target, pending);
          m.pendingLast = pending;
          oldFingerprint = FingerprintOfFile(pending);
        } else if (group) {
          // A list of several saved together that had no file gets an empty
          // list to go back to, so that undo takes the whole save back.
          MakeBackupFolder(dir_);
          const std::string empty = EmptyListBytes();
          WriteWholeFile(pending, empty);
          m.pendingLast = pending;
          oldFingerprint = BytesFingerprint(empty);
        } else {
          m.dropLast = true;
        }
      } catch (const FileFailure& failure) {
        if (!backupFailure_) backupFailure_ = std::strerror(failure.error);
        m.dropLast = true;
      }
      note << list << " " << fingerprint << " " << oldFingerprint.value_or("none") << "\n";
    }
    if (group) {
      // Undo takes the lists of this save back together: the note says what
      // each list file and its DATAn-last.LIS hold after it.
      pendingGroup_ = GroupNotePath(dir_);
      pendingGroup_ += kPendingEnd;
      try {
        MakeBackupFolder(dir_);
        WriteWholeFile(pendingGroup_, note.str());
      } catch (const FileFailure& failure) {
        if (!backupFailure_) backupFailure_ = std::strerror(failure.error);
        pendingGroup_.clear();
      }
    }
  } catch (...) {
    Discard();
    throw;
  }
}

ListSave::~ListSave() { Discard(); }

// A save that does not happen leaves nothing of its own behind: the list
// files are still there, damaged or not.
void ListSave::Discard() {
  if (done_) return;
  done_ = true;
  for (Member& m : members_) {
    if (!m.pendingLast.empty()) ::unlink(m.pendingLast.c_str());
  }
  if (!pendingGroup_.empty()) ::unlink(pendingGroup_.c_str());
  for (const auto& [list, kept] : damaged_) ::unlink(kept.c_str());
}

// A list saved on its own is no longer as the last save of several left
// it: its line in the note says so, so that undo takes that save back for
// none of them (the others would be split from it).
void ListSave::LeaveGroup(int list) {
  std::string text;
  try {
    text = ReadSmallFile(GroupNotePath(dir_)).value_or("");
  } catch (const RunFailure&) {
    return;
  }
  std::istringstream lines(text);
  std::ostringstream kept;
  int n = 0;
  std::string after, before;
  bool listed = false;
  while (lines >> n >> after >> before) {
    if (n == list) {
      listed = true;
      after = before = "saved-alone";
    }
    kept << n << " " << after << " " << before << "\n";
  }
  if (!listed) return;
  try {
    WriteWholeFile(GroupNotePath(dir_), kept.str());
  } catch (const RunFailure&) {
    ::unlink(GroupNotePath(dir_).c_str());
  }
}

std::vector<FileIdentity> ListSave::Commit() {
  if (done_) throw RunFailure("Bad file mode");
  try {
    if (members_.size() == 1) {
      TextFileWriter out(ListPath(dir_, members_[0].item.list));
      WriteInChunks(out, members_[0].item.bytes);
      out.Commit();
    } else {
      FileGroupWriter files;
      for (Member& m : members_)
        WriteInChunks(files.Add(ListPath(dir_, m.item.list)), m.item.bytes);
      files.Commit();
    }
  } catch (...) {
    Discard();
    throw;
  }
  done_ = true;
  for (Member& m : members_) {
    const std::filesystem::path last = LastCopyPath(dir_, m.item.list);
    if (!m.pendingLast.empty()) {
      if (::rename(m.pendingLast.c_str(), last.c_str()) != 0) ::unlink(m.pendingLast.c_str());
    } else if (m.dropLast) {
      ::unlink(last.c_str());
    }
  }
  if (!pendingGroup_.empty()) {
    const std::filesystem::path note = GroupNotePath(dir_);
    if (::rename(pendingGroup_.c_str(), note.c_str()) != 0) ::unlink(pendingGroup_.c_str());
  } else if (members_.size() == 1) {
    LeaveGroup(members_[0].item.list);
  }
  std::vector<FileIdentity> saved;
  for (const Member& m : members_) saved.push_back(IdentityOf(m.target));
  // The lists are in place: only now the archive, which reads them back.
  std::vector<SavedList> archived;
  for (const Member& m : members_) archived.push_back({m.item.list, m.item.changes});
  archiveFailure_ = ArchiveSavedLists(dir_, archived);
  return saved;
}

std::optional<std::string> SaveLists(const std::filesystem::path& dir,
                                     std::vector<ListToSave> lists,
                                     const OverwriteQuestion& overwrite) {
  ListSave save(dir, std::move(lists), overwrite);
  save.Commit();
  return save.ArchiveFailure();
}

namespace {

struct PendingCopy {
  std::filesystem::path path;
  int list = 0;             // 0: the note of a save of several lists
  std::string fingerprint;  // of the new list file (copies only)
};

std::vector<PendingCopy> PendingCopies(const std::filesystem::path& dir) {
  std::vector<PendingCopy> found;
  std::error_code ec;
  const std::string pendingEnd = kPendingEnd;
  for (const auto& entry : std::filesystem::directory_iterator(BackupFolder(dir), ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() <= pendingEnd.size() ||
        name.compare(name.size() - pendingEnd.size(), pendingEnd.size(), pendingEnd) != 0) {
      continue;
    }
    if (name == GroupNotePath(dir).filename().string() + pendingEnd) {
      found.push_back({entry.path(), 0, ""});
      continue;
    }
    for (int list = 1; list <= 3; ++list) {
      const std::string stem = LastCopyPath(dir, list).filename().string() + ".";
      // DATAn-last.LIS.<16 hex digits>.pending
      if (name.size() == stem.size() + 16 + pendingEnd.size() &&
          name.compare(0, stem.size(), stem) == 0) {
        found.push_back({entry.path(), list, name.substr(stem.size(), 16)});
      }
    }
  }
  return found;
}

}  // namespace

bool LastCopiesPending(const std::filesystem::path& dir) { return !PendingCopies(dir).empty(); }

bool FinishLastCopies(const std::filesystem::path& dir) {
  const std::vector<PendingCopy> pending = PendingCopies(dir);
  for (const PendingCopy& p : pending) {
    if (p.list == 0) {
      // The note stands when every list it names holds that save's content.
      bool saved = true;
      std::string text;
      try {
        text = ReadSmallFile(p.path).value_or("");
      } catch (const RunFailure&) {
        saved = false;
      }
      std::istringstream lines(text);
      int list = 0;
      std::string after, before;
      while (lines >> list >> after >> before) {
        if (FingerprintOfFile(ListPath(dir, list)) != after) saved = false;
      }
      if (saved) {
        std::rename(p.path.c_str(), GroupNotePath(dir).c_str());
      } else {
        ::unlink(p.path.c_str());
      }
      continue;
    }
    if (FingerprintOfFile(ListPath(dir, p.list)) == p.fingerprint) {
      std::rename(p.path.c_str(), LastCopyPath(dir, p.list).c_str());
    } else {
      ::unlink(p.path.c_str());
    }
  }
  return !pending.empty();
}

}  // namespace tarvex
