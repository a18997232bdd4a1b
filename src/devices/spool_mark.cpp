/*
 * Stores and reads back how far a spool was printed, as one text line such as "device 5 inode 7
 * offset 300". Reading takes the three fields in a fixed order, which must stay the order
 * WriteSpoolMark writes them in. A missing mark is a normal case and gives no value, while a
 * malformed one throws. SpoolStart then decides whether the offset still applies to the spool that
 * was opened.
 */
#include "devices/spool_mark.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>

#include "base/failure.h"
#include "devices/output_file.h"
#include "devices/text_file.h"

namespace tarvex {

namespace {

constexpr std::string_view kWords[] = {"device", "inode", "offset"};

// The number after `word ` at the front of `text`, which then moves past it.
std::optional<std::uintmax_t> TakeField(std::string_view& text, std::string_view word) {
  // The space is part of the comparison, so a longer word that merely begins with this one does
  // not match. A text that is too short fails here as well.
  if (text.substr(0, word.size() + 1) != std::string(word) + " ") return std::nullopt;
  text.remove_prefix(word.size() + 1);
  std::uintmax_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A number too large for the type sets ec, and a minus sign is no digit for an unsigned value,
  // so both are refused.
  if (ec != std::errc() || end == text.data()) return std::nullopt;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  if (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return value;
}

}  // namespace

std::filesystem::path SpoolMarkPath(const std::filesystem::path& spool) {
  std::filesystem::path mark = spool;
  mark += ".mark";
  return mark;
}

std::optional<SpoolMark> ReadSpoolMark(const std::filesystem::path& spool) {
  const std::filesystem::path path = SpoolMarkPath(spool);
  std::error_code ec;
  // The link itself is looked at, not its target: a dangling link counts as a mark that cannot be
  // read, not as no mark.
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return std::nullopt;
  std::string line;
  try {
    TextFileReader reader(path);
    // An empty file leaves the line empty, and the first field then fails as not a mark.
    if (!reader.AtEnd()) line = reader.ReadFileLine();
  } catch (const FileFailure& e) {
    throw RunFailure("cannot read " + path.string() + ": " +
                     (e.error == EINVAL ? "not a regular file" : std::strerror(e.error)));
  }
  std::string_view text = line;
  std::uintmax_t values[3] = {};
  for (int i = 0; i < 3; ++i) {
    const std::optional<std::uintmax_t> value = TakeField(text, kWords[i]);
    if (!value || (i < 2 && text.empty())) {
      throw RunFailure("cannot read " + path.string() + ": not a mark of tarvex print");
    }
    values[i] = *value;
  }
  if (!text.empty())
    throw RunFailure("cannot read " + path.string() + ": not a mark of tarvex print");
  return SpoolMark{values[0], values[1], values[2]};
}

std::uintmax_t SpoolStart(const std::optional<SpoolMark>& mark, std::uintmax_t device,
                          std::uintmax_t inode, std::uintmax_t size) {
  // An offset equal to the size is kept and means nothing new to print; with offset 500 and size
  // 300 printing starts over at 0.
  if (!mark || mark->device != device || mark->inode != inode || mark->offset > size) return 0;
  return mark->offset;
}

void WriteSpoolMark(const std::filesystem::path& spool, const SpoolMark& mark) {
  OutputFile out(SpoolMarkPath(spool));
  out.Write("device " + std::to_string(mark.device) + " inode " + std::to_string(mark.inode) +
            " offset " + std::to_string(mark.offset) + "\n");
  out.Commit();
}

}  // namespace tarvex
