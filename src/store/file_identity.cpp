/*
 * Takes a snapshot of a path with one stat() call, for comparison with a later one.
 */
#include "store/file_identity.h"

#include <sys/stat.h>

namespace tarvex {

FileIdentity IdentityOf(const std::filesystem::path& path) {
  FileIdentity id;
  struct stat st {};
  // Any failure of stat(), not just a missing file, leaves the defaults, so two failed looks
  // compare equal.
  if (::stat(path.c_str(), &st) != 0) return id;
  id.exists = true;
  id.device = static_cast<std::uint64_t>(st.st_dev);
  id.inode = static_cast<std::uint64_t>(st.st_ino);
  id.size = static_cast<std::int64_t>(st.st_size);
  id.mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return id;
}

}  // namespace tarvex
