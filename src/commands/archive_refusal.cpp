/*
 * Words the refusal for an unreadable archive, with a hint when none exists.
 */
#include "commands/archive_refusal.h"

#include <system_error>

namespace tarvex {

std::string ArchiveRefusal(const std::filesystem::path& dir, const ArchiveUnavailable& failure) {
  const std::filesystem::path path = ArchivePath(dir);
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link counts as present.
  const bool there = std::filesystem::exists(std::filesystem::symlink_status(path, ec));
  return path.string() + ": " + failure.what() +
         (there ? "" : " (a list save or tarvex archive --rebuild makes it)");
}

}  // namespace tarvex
