// The printer spool file read as pages, a block at a time (tarvex print):
// only a regular file is read, one no larger than kMaxSpoolBytes, and no
// further than the size it had when it was opened, so that neither a device
// nor a file that grows while it is read can keep the reader going. A spool
// of more than kMaxSpoolPages pages is refused before anything is drawn:
// the PDF keeps a little of every page until it is finished.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "devices/spool_pages.h"

namespace tarvex {

constexpr std::uintmax_t kMaxSpoolBytes = std::uintmax_t{64} << 20;
constexpr std::size_t kMaxSpoolPages = 10000;

class SpoolFileReader {
 public:
  // Opens the spool without blocking; throws RunFailure "cannot read PATH:
  // REASON" ("not a regular file", "larger than 64 MB", the system's).
  explicit SpoolFileReader(const std::filesystem::path& path);
  ~SpoolFileReader();
  SpoolFileReader(const SpoolFileReader&) = delete;
  SpoolFileReader& operator=(const SpoolFileReader&) = delete;

  // Reads from byte `offset` on (no further than the size at opening);
  // before the first Next().
  void StartAt(std::uintmax_t offset);

  // The next page; nothing at the end. A read error throws RunFailure.
  std::optional<SpoolPage> Next();
  // How many lines were cut at the printer's width so far.
  std::size_t CutLines() const { return splitter_.CutLines(); }

  // The file as it was opened: its device, inode and size.
  std::uintmax_t Device() const { return device_; }
  std::uintmax_t Inode() const { return inode_; }
  std::uintmax_t Size() const { return size_; }
  // The offset in the file where the pages given so far end (the start
  // offset before the first page).
  std::uintmax_t PagesEndAt() const { return start_ + splitter_.GivenUpTo(); }

 private:
  std::filesystem::path path_;
  int fd_ = -1;
  std::uintmax_t device_ = 0;
  std::uintmax_t inode_ = 0;
  std::uintmax_t size_ = 0;
  std::uintmax_t start_ = 0;
  std::uintmax_t left_ = 0;  // bytes still to read of the size at opening
  std::vector<char> buffer_;
  std::string_view unread_;
  SpoolPageSplitter splitter_;
};

}  // namespace tarvex
