// What the commands that read the archive say when it cannot be read.
#pragma once

#include <filesystem>
#include <string>

#include "store/price_archive.h"

namespace tarvex {

// The file and the reason; for a missing archive, what makes one.
std::string ArchiveRefusal(const std::filesystem::path& dir, const ArchiveUnavailable& failure);

}  // namespace tarvex
