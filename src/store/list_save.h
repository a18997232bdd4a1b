// Saving list files, below the screens: one list, or several that are
// replaced as one unit (the sort of all lists). A save
// - checks that each file is still what was loaded or last saved, and asks
//   the caller before overwriting one that another program changed;
// - keeps the day's first version (the daily backup), and a file that does
//   not load as a list as backups/DATAn-damaged-YYYY-MM-DD-HHMMSS.LIS;
// - keeps the file it replaces as backups/DATAn-last.LIS, which undo puts
//   back (the lists of one save of several are undone together);
// - writes the new files whole beside the old ones and renames them in;
// - then writes what the lists hold into the archive (store/price_archive.h),
//   which never undoes the save: a failure there is returned.
// No console: what happened is returned for the screens and the commands
// to tell, and a save that does not happen throws RunFailure.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/failure.h"
#include "store/file_identity.h"
#include "store/price_source.h"

namespace tarvex {

// One list to save: its number, the bytes of its new file, and what its file
// was when it was loaded or last saved (no value: not known, not checked).
struct ListToSave {
  int list = 1;
  std::string bytes;
  std::optional<FileIdentity> seen;
  // Where the changed prices came from, for the archive; none: not known.
  const PriceChanges* changes = nullptr;
};

// A save refused because a list file changed since it was loaded and the
// caller chose not to overwrite it. Nothing was written.
struct ListChangedElsewhere : RunFailure {
  explicit ListChangedElsewhere(int list);
  int list;
};

// Asked for each list whose file another program changed: true overwrites.
using OverwriteQuestion = std::function<bool(int list)>;

class ListSave {
 public:
  // Checks the files and keeps what the save is to replace: the identity
  // check (asking `overwrite`), the daily backups, the damaged lists and the
  // copies of the replaced files (made aside until Commit). Throws
  // ListChangedElsewhere, or FileFailure when a damaged list cannot be kept;
  // nothing is replaced then.
  ListSave(std::filesystem::path dir, std::vector<ListToSave> lists,
           const OverwriteQuestion& overwrite);
  // Before Commit(), or after one that failed: what was made aside (the
  // copies, the damaged lists kept) is removed again.
  ~ListSave();
  ListSave(const ListSave&) = delete;
  ListSave& operator=(const ListSave&) = delete;

  // The reason the daily backup or the copy for undo could not be made
  // (the save goes on), if one could not.
  const std::optional<std::string>& BackupFailure() const { return backupFailure_; }
  // The damaged list files kept, by list number, with where they are now.
  const std::vector<std::pair<int, std::filesystem::path>>& DamagedKept() const { return damaged_; }

  // Writes the new files and puts them in place (all or none), then the
  // copies of the replaced files become the DATAn-last.LIS that undo puts
  // back, and the archive takes the lists. Returns the identity of each
  // saved file, in the order given. A failure throws RunFailure and leaves
  // every list file as it was.
  std::vector<FileIdentity> Commit();
  // After Commit(): why the archive could not be written, if it could not
  // (the lists are saved all the same; the next save catches it up).
  const std::optional<std::string>& ArchiveFailure() const { return archiveFailure_; }

 private:
  struct Member {
    ListToSave item;
    std::filesystem::path target;       // the list file (a link followed)
    std::filesystem::path pendingLast;  // the replaced file, kept aside until the commit
    bool dropLast = false;              // no copy: an older DATAn-last.LIS would undo wrongly
  };

  void LeaveGroup(int list);
  void Discard();

  std::filesystem::path dir_;
  std::vector<Member> members_;
  std::filesystem::path pendingGroup_;
  std::optional<std::string> backupFailure_;
  std::optional<std::string> archiveFailure_;
  std::vector<std::pair<int, std::filesystem::path>> damaged_;
  bool done_ = false;
};

// Saves in one step (no notes wanted): ListSave then Commit. Returns why
// the archive was not written, if it was not.
std::optional<std::string> SaveLists(const std::filesystem::path& dir,
                                     std::vector<ListToSave> lists,
                                     const OverwriteQuestion& overwrite);

// Finishes or removes what a save cut short left in the backups folder:
// a copy kept aside becomes DATAn-last.LIS when its list file holds the new
// content of that save, and is removed otherwise. True when there was any.
bool FinishLastCopies(const std::filesystem::path& dir);
// Whether there is anything for FinishLastCopies to do.
bool LastCopiesPending(const std::filesystem::path& dir);

// A fingerprint of a file's bytes (FNV-1a, 64 bits, as 16 hex digits).
std::string BytesFingerprint(const std::string& bytes);

// Where the note of the last save of several lists is kept.
std::filesystem::path GroupNotePath(const std::filesystem::path& dir);

}  // namespace tarvex
