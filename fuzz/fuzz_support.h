// Shared pieces of the fuzz targets: one working directory per process,
// the file operations without syncs, and a check that stops the fuzzer.
// (Run states on the scripted backend: fuzz_run.h.)
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdlib.h>
#include <string>
#include <string_view>
#include <system_error>

#include "devices/file_ops.h"

namespace tarvex::fuzzing {

// A broken property: reported like a crash, so the fuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                            \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (false)

// The working directory of this process: made at the first call (in
// memory where the system has /dev/shm: a file system on disk would make
// every save wait for its blocks), removed when the process ends.
inline const std::filesystem::path& WorkDir() {
  struct Dir {
    std::filesystem::path path;
    Dir() {
      std::error_code ec;
      const std::filesystem::path shm = "/dev/shm";
      std::string base =
          (std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path()) /
          "tarvex-fuzz-XXXXXX";
      FUZZ_CHECK(::mkdtemp(base.data()) != nullptr);
      path = base;
    }
    ~Dir() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static const Dir dir;
  return dir.path;
}

// The system's file operations without the sync to the disk: a save in a
// fuzz run need not survive a power cut, and syncing would slow it down
// a hundredfold.
class UnsyncedFileOps : public FileOps {
 public:
  int Fsync(int) override { return 0; }
};

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace tarvex::fuzzing
