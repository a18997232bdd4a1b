/*
 * Forwards file operations to the system and keeps one process-wide pointer to the set in force,
 * which scoped overrides replace and put back.
 */
#include "devices/file_ops.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace tarvex {

int FileOps::Open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

ssize_t FileOps::Write(int fd, const void* data, std::size_t size) {
  return ::write(fd, data, size);
}

int FileOps::Fsync(int fd) { return ::fsync(fd); }

int FileOps::Close(int fd) { return ::close(fd); }

int FileOps::Rename(const char* from, const char* to) { return std::rename(from, to); }

int FileOps::Unlink(const char* path) { return ::unlink(path); }

int FileOps::Link(const char* existing, const char* added) { return ::link(existing, added); }

int FileOps::SyncDirectory(const char* path) {
  // A folder is opened read-only just to get a descriptor for fsync; O_DIRECTORY makes other kinds
  // of file fail here.
  const int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  const int result = ::fsync(fd);
  ::close(fd);
  return result;
}

namespace {
FileOps systemOps;
FileOps* active = &systemOps;
}  // namespace

FileOps& ActiveFileOps() { return *active; }

FileOps& SystemFileOps() { return systemOps; }

// Scopes nest, each keeping the pointer it found, so they must end in reverse order; `ops` must
// outlive its scope.
ScopedFileOps::ScopedFileOps(FileOps& ops) : previous_(active) { active = &ops; }

ScopedFileOps::~ScopedFileOps() { active = previous_; }

}  // namespace tarvex
