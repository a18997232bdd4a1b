/*
 * Puts a hook in front of SQLite's file calls, so that a test can fail, count or cut short a
 * write, truncate, sync or delete. ScopedArchiveFaults registers a changed copy of the default VFS
 * as the new default; files opened from then on are wrapped, and their other calls go straight to
 * the system's file. The hook and the VFS records are globals, so only one such object may exist
 * at a time.
 */
#include "support/archive_faults.h"

#include <sqlite3.h>

#include <cstring>

namespace tarvex::testing {

namespace {

ArchiveFaultHook g_hook;
sqlite3_vfs* g_system = nullptr;
sqlite3_vfs g_vfs;

// SQLite hands back a pointer to base, which Real casts to the whole struct, so base must stay the
// first member.
struct FaultFile {
  sqlite3_file base;
  sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<FaultFile*>(f)->real; }

int Ask(const char* call) { return g_hook ? g_hook(call) : SQLITE_OK; }

int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file* f, void* data, int n, sqlite3_int64 at) {
  return Real(f)->pMethods->xRead(Real(f), data, n, at);
}
int Write(sqlite3_file* f, const void* data, int n, sqlite3_int64 at) {
  // A refusal returns before the real write, so the file keeps its bytes and SQLite sees the
  // hook's code, such as SQLITE_FULL.
  if (const int rc = Ask("write"); rc != SQLITE_OK) return rc;
  return Real(f)->pMethods->xWrite(Real(f), data, n, at);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  if (const int rc = Ask("truncate"); rc != SQLITE_OK) return rc;
  return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
  if (const int rc = Ask("sync"); rc != SQLITE_OK) return rc;
  return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
  return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) {
  return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
  return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) {
  return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
// WAL mode needs the shared-memory calls; they pass through without asking the hook.
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
  return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}

// Version 2: no memory-mapped reads, so every page goes through Read.
const sqlite3_io_methods kMethods = {
    2,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    nullptr,
    nullptr,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  auto* f = reinterpret_cast<FaultFile*>(file);
  // The system's own file object lives right behind this struct, in the room that szOsFile
  // reserves.
  f->real = reinterpret_cast<sqlite3_file*>(f + 1);
  f->base.pMethods = nullptr;
  const int rc = g_system->xOpen(g_system, name, f->real, flags, outFlags);
  // SQLite calls xClose whenever pMethods is set, even after a failed open, so it is set just when
  // the system's file has methods to forward to.
  if (f->real->pMethods) f->base.pMethods = &kMethods;
  return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
  if (const int rc = Ask("delete"); rc != SQLITE_OK) return rc;
  return g_system->xDelete(g_system, name, syncDir);
}

}  // namespace

ScopedArchiveFaults::ScopedArchiveFaults(ArchiveFaultHook hook) {
  g_hook = std::move(hook);
  g_system = sqlite3_vfs_find(nullptr);
  g_vfs = *g_system;
  g_vfs.iVersion = g_system->iVersion;
  // Room for both objects: if FaultFile takes 16 bytes and the system's file 120, SQLite must
  // allocate 136.
  g_vfs.szOsFile = static_cast<int>(sizeof(FaultFile)) + g_system->szOsFile;
  g_vfs.zName = "tarvex-test-faults";
  g_vfs.pNext = nullptr;
  g_vfs.xOpen = Open;
  g_vfs.xDelete = Delete;
  // The 1 makes it the default, which code that names no VFS then gets.
  sqlite3_vfs_register(&g_vfs, 1);
}

ScopedArchiveFaults::~ScopedArchiveFaults() {
  sqlite3_vfs_unregister(&g_vfs);
  g_hook = nullptr;
}

}  // namespace tarvex::testing
