// The file system calls that writing text files makes, behind one small
// interface, so that a test can make any one of them fail.
#pragma once

#include <cstddef>
#include <sys/types.h>

namespace tarvex {

class FileOps {
 public:
  virtual ~FileOps() = default;
  // As the system calls: -1 (with errno set) on failure.
  virtual int Open(const char* path, int flags, mode_t mode);
  virtual ssize_t Write(int fd, const void* data, std::size_t size);
  virtual int Fsync(int fd);
  virtual int Close(int fd);
  virtual int Rename(const char* from, const char* to);
  virtual int Unlink(const char* path);
  // A second name for an existing file (a hard link).
  virtual int Link(const char* existing, const char* added);
  // Makes the entries of a folder durable (a rename in it, for one).
  virtual int SyncDirectory(const char* path);
};

// The operations in force: the system's, or a test's while a
// ScopedFileOps lives.
FileOps& ActiveFileOps();
// The system's, whatever is in force.
FileOps& SystemFileOps();

// Puts `ops` in force for the scope; the previous ones come back after it.
class ScopedFileOps {
 public:
  explicit ScopedFileOps(FileOps& ops);
  ~ScopedFileOps();
  ScopedFileOps(const ScopedFileOps&) = delete;
  ScopedFileOps& operator=(const ScopedFileOps&) = delete;

 private:
  FileOps* previous_;
};

}  // namespace tarvex
