// A file seam that counts the operations and, at the killAt-th, ends the
// process on the spot, as a kill would end it (no unwinding, no clean-up).
#pragma once

#include <unistd.h>

#include "devices/file_ops.h"

namespace tarvex::testing {

class KillingOps : public FileOps {
 public:
  int killAt = 0;
  int calls = 0;
  int Open(const char* path, int flags, mode_t mode) override {
    Step();
    return FileOps::Open(path, flags, mode);
  }
  ssize_t Write(int fd, const void* data, std::size_t size) override {
    Step();
    return FileOps::Write(fd, data, size);
  }
  int Fsync(int fd) override {
    Step();
    return FileOps::Fsync(fd);
  }
  int Close(int fd) override {
    Step();
    return FileOps::Close(fd);
  }
  int Rename(const char* from, const char* to) override {
    Step();
    return FileOps::Rename(from, to);
  }
  int Unlink(const char* path) override {
    Step();
    return FileOps::Unlink(path);
  }
  int Link(const char* existing, const char* added) override {
    Step();
    return FileOps::Link(existing, added);
  }
  int SyncDirectory(const char* path) override {
    Step();
    return FileOps::SyncDirectory(path);
  }

 private:
  void Step() {
    if (++calls == killAt) ::_exit(0);
  }
};

}  // namespace tarvex::testing
