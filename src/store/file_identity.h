// What a list file was when it was loaded or saved: its device, inode,
// size and modification time, so that a save can tell whether another
// program replaced or changed it meanwhile.
#pragma once

#include <cstdint>
#include <filesystem>

namespace tarvex {

struct FileIdentity {
  bool exists = false;  // false: there was no file
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t mtimeNs = 0;

  bool operator==(const FileIdentity&) const = default;
};

// The identity of the file at `path` (followed through a link); a missing
// file (or a dangling link) gives exists == false.
FileIdentity IdentityOf(const std::filesystem::path& path);

}  // namespace tarvex
