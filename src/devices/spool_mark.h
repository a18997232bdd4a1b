// Where `tarvex print` stopped in a spool: a small file beside the spool
// ("LPT1.PRN.mark") holding the spool's device and inode and the byte
// offset its pages were printed up to, so that the next print renders only
// what was appended since. A spool deleted and begun again has another
// inode (or is shorter than the offset), and is printed from its start.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace tarvex {

struct SpoolMark {
  std::uintmax_t device = 0;
  std::uintmax_t inode = 0;
  std::uintmax_t offset = 0;
};

// "<spool>.mark" in the spool's folder.
std::filesystem::path SpoolMarkPath(const std::filesystem::path& spool);

// The mark kept for `spool`; no value when there is none. A mark that
// cannot be read or holds no mark throws RunFailure with the reason.
std::optional<SpoolMark> ReadSpoolMark(const std::filesystem::path& spool);

// Where printing `spool` (its device, inode and size as opened) starts:
// the mark's offset when the mark belongs to this file and the file still
// reaches it, else 0.
std::uintmax_t SpoolStart(const std::optional<SpoolMark>& mark, std::uintmax_t device,
                          std::uintmax_t inode, std::uintmax_t size);

// Writes the mark as an output file (a temporary file of its own renamed
// over the old mark); throws FileFailure with the system's reason.
void WriteSpoolMark(const std::filesystem::path& spool, const SpoolMark& mark);

}  // namespace tarvex
