// One TARVEX at a time per data folder: an advisory lock (flock) on the
// file TARVEX.LCK in the folder. The lock goes with the process, so a
// killed program leaves nothing stale behind; the file holds the process
// number and what holds it, for the message of the one refused.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "base/failure.h"

namespace tarvex {

constexpr const char* kLockFileName = "TARVEX.LCK";

// Another TARVEX holds the folder; what() is the line that says which:
// "the data folder DIR is in use by TARVEX process N (the screen program)".
struct FolderBusy : RunFailure {
  using RunFailure::RunFailure;
};

class FolderLock {
 public:
  // Takes the lock of `dir` for `holder` ("the screen program", "tarvex
  // import"), waiting up to `waitSeconds` for the TARVEX that holds it to
  // end (0: not at all). Throws FolderBusy when it is still held then. A
  // folder where the lock file can be neither made nor opened (a read-only
  // folder) is not locked: nothing can be saved there anyway.
  static FolderLock Take(const std::filesystem::path& dir, const std::string& holder,
                         double waitSeconds = 0);
  // Take without waiting; no value when another TARVEX holds the folder.
  static std::optional<FolderLock> TryTake(const std::filesystem::path& dir,
                                           const std::string& holder);

  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock();

  // Gives the lock up before the end of the scope.
  void Release();

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

// The line a refused TARVEX gives, read from the lock file of `dir`.
std::string FolderBusyText(const std::filesystem::path& dir);

}  // namespace tarvex
