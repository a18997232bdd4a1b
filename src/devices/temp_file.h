// Temporary files of this process's own: created new beside the file they
// are to replace, under a name no other process uses, never through a name
// that is there already (a planted link or file is not followed or reused).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "devices/file_ops.h"

namespace tarvex {

struct TempFile {
  int fd = -1;
  std::filesystem::path path;
};

// Creates "<target's name>.<unique>.tmp" in the target's folder, open for
// writing, with O_CREAT|O_EXCL|O_NOFOLLOW; `mode` is given to open(), so
// the umask applies. A name taken already is replaced by another unique
// one. Throws FileFailure with the system's reason.
TempFile CreateTempFile(const std::filesystem::path& target, mode_t mode = 0666,
                        FileOps& ops = ActiveFileOps());

// Whether `name` (a file name, no folder) is a temporary file made for a
// file named `targetName`: "<targetName>.<unique>.tmp", or the fixed
// "<targetName>.tmp" that earlier versions used. What a cut-short run
// leaves of its writes beside the target.
bool IsTempFileOf(std::string_view name, std::string_view targetName);

}  // namespace tarvex
