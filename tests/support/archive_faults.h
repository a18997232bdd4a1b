// Faults in the archive's own file writes: an SQLite VFS in front of the
// system's that asks a hook before each write, sync, truncate and delete,
// made the default while a ScopedArchiveFaults lives. The hook returns
// SQLITE_OK to let the call through, or the error the call then fails with
// (SQLITE_FULL for a full disk); it may also end the process there, as a
// kill would.
#pragma once

#include <functional>

namespace tarvex::testing {

// The call about to be made: "write", "sync", "truncate", "delete".
using ArchiveFaultHook = std::function<int(const char* call)>;

class ScopedArchiveFaults {
 public:
  explicit ScopedArchiveFaults(ArchiveFaultHook hook);
  ~ScopedArchiveFaults();
  ScopedArchiveFaults(const ScopedArchiveFaults&) = delete;
  ScopedArchiveFaults& operator=(const ScopedArchiveFaults&) = delete;
};

}  // namespace tarvex::testing
