// Text files: reading lines and items, and writing a file as a print target
// that replaces the old file only once the new one is complete.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/stat.h>

#include "base/print_target.h"

namespace tarvex {

// The longest line a text reader gives at once.
constexpr std::size_t kMaxTextLine = 255;

// Consumes one line end at the reader's position: CR LF, a lone CR or a
// lone LF. `peek` gives the next byte (-1 at the end), `get` takes it.
template <class Peek, class Get>
void SkipTextLineEnd(Peek peek, Get get) {
  const int c = peek();
  if (c == '\r') {
    get();
    if (peek() == '\n') get();
  } else if (c == '\n') {
    get();
  }
}

// Takes the rest of the current line, at most kMaxTextLine characters, and
// consumes its line end; a longer line leaves the rest for the next one.
// The one line reader of the text files and the price files.
template <class Peek, class Get>
std::string TakeTextLine(Peek peek, Get get) {
  std::string line;
  for (int c = peek(); line.size() < kMaxTextLine && c >= 0 && c != '\r' && c != '\n'; c = peek()) {
    line.push_back(static_cast<char>(get()));
  }
  SkipTextLineEnd(peek, get);
  return line;
}

// Reads a text file. A line ends with CR LF, a lone CR or a lone LF; the
// line end is never part of what is returned. Reading when the file is
// exhausted, a file that cannot be opened or is not a regular file (a pipe,
// a device, a folder) and a read error throw RunFailure.
class TextFileReader {
 public:
  explicit TextFileReader(const std::filesystem::path& path);
  ~TextFileReader();
  TextFileReader(const TextFileReader&) = delete;
  TextFileReader& operator=(const TextFileReader&) = delete;

  // True when nothing is left to read.
  bool AtEnd();
  // The rest of the current line, commas and quotes included, at most 255
  // characters; the line end is consumed. A longer line gives its first
  // 255 characters and leaves the rest for the next read.
  std::string ReadFileLine();
  // The next text item: leading blanks skipped; a quoted item runs to the
  // closing quote (or the line end, if the quote is not closed on the line)
  // and anything after the closing quote up to the separator is dropped; an
  // unquoted item runs to the next comma or line end, trailing blanks kept.
  // The separator is consumed. Two separators in a row give an empty item.
  std::string ReadItem();
  // The text of the next numeric item: leading blanks skipped, the number
  // runs to a blank, comma or line end; then blanks are skipped and one
  // comma or line end that follows is consumed. Empty between two
  // separators.
  std::string ReadNumberItem();
  // ReadNumberItem converted with TextToNumber.
  float ReadNumber();
  void Close();
  // The size of the file when it was opened, in bytes.
  std::uintmax_t Size() const { return size_; }

 private:
  int Peek();  // next byte, or -1 at the end
  int Get();
  bool AtLineEnd();
  void SkipLineEnd();
  void SkipBlanks();
  void FailIfAtEnd();

  int fd_ = -1;
  std::uintmax_t size_ = 0;
  std::array<char, 4096> buffer_{};
  std::size_t pos_ = 0;
  std::size_t length_ = 0;
};

// Writes a text file with the item operations of a print target; lines end
// with CR LF and there is no wrap. The bytes go to a temporary file of the
// writer's own beside the target ("<name>.<unique>.tmp", created new, see
// temp_file.h). Commit() makes it durable and
// renames it over the target, so the target always holds either its old or
// its complete new content. A failure throws FileFailure and removes the
// temporary file; so does destroying the writer before Commit().
//
// A target that is a symbolic link is followed: the temporary file is made
// beside the link's target and renamed over it. The new file keeps the old
// one's permissions and, where the process may, its owner and group; an old
// file the user may not write is not replaced (FileFailure, EACCES).
class TextFileWriter : public PrintTarget {
 public:
  explicit TextFileWriter(std::filesystem::path path);
  ~TextFileWriter() override;
  TextFileWriter(const TextFileWriter&) = delete;
  TextFileWriter& operator=(const TextFileWriter&) = delete;

  void PrintText(std::string_view text) override;
  void EndLine() override;
  int Column() const override { return column_; }

  // Writes out what is buffered, syncs the file to the disk, closes it and
  // puts it in place of the target.
  void Commit();
  // The first part of Commit(): the temporary file is written out, synced
  // and closed, but not yet put in place. Writing more then fails; a later
  // Commit() only renames. Lets several files be completed before any of
  // them replaces its target.
  void Finish();

  const std::filesystem::path& Target() const { return target_; }
  // The temporary file being written.
  const std::filesystem::path& Temporary() const { return temp_; }

  // The fixed temporary name earlier versions wrote through ("<name>.tmp");
  // no writer uses it now, the start-up removes it where a run left it.
  static std::filesystem::path TempPath(const std::filesystem::path& target);
  // The file that writing to `path` replaces: the path itself, or for a
  // symbolic link the file it leads to.
  static std::filesystem::path FinalTarget(const std::filesystem::path& path);

 private:
  void Flush();
  [[noreturn]] void Fail(const std::string& what, int error);
  void Discard();

  std::filesystem::path target_;
  std::filesystem::path temp_;
  int fd_ = -1;
  bool committed_ = false;
  bool finished_ = false;
  std::string buffer_;
  int column_ = 1;
};

// The new file of a replaced one takes its owner, group and permission
// bits, as far as the process may give them.
void KeepOwnerAndMode(int fd, const struct stat& old);

// Whether the user may replace the existing file `target` (its stat in
// `st`): by access() and by its mode bits, since a privileged user passes
// access() also for a file that nobody is meant to write.
bool MayReplaceFile(const std::filesystem::path& target, const struct stat& st);

}  // namespace tarvex
