#include "price_files/price_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

#include "base/conversions.h"
#include "base/failure.h"
#include "devices/text_file.h"
#include "price_files/price_line_error.h"
#include "price_files/web_page.h"
#include "store/date_window.h"
#include "store/price_rule.h"

namespace tarvex {

namespace {
constexpr std::size_t kReadChunk = 4096;
constexpr int kEndOfFile = 26;  // Ctrl-Z
// A letter among the first four characters makes a line slashed only while
// the whole line reads below this number.
constexpr float kSlashedLineLimit = 860000;
constexpr int kLongDateDigits = 8;

// The whole line read as one number, as the file's format is told by it;
// a line beyond the binary32 range reads as the largest number.
float LineValue(std::string_view line) {
  try {
    return TextToNumber(line);
  } catch (const RunFailure&) {
    return std::numeric_limits<float>::max();
  }
}

[[noreturn]] void FailWith(const char* what, int error) {
  throw RunFailure(std::string(what) + ": " + std::strerror(error));
}
}  // namespace

// ---- lines ------------------------------------------------------------------

PriceLineReader PriceLineReader::FromBytes(std::string bytes) {
  return PriceLineReader(std::move(bytes));
}

PriceLineReader PriceLineReader::Open(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) FailWith("File not found", errno);
  if (!S_ISREG(st.st_mode)) throw RunFailure("Bad file name: not a regular file");
  if (static_cast<std::uintmax_t>(st.st_size) > kMaxPriceFileBytes) {
    throw RunFailure("File too large: over 64 MB");
  }
  // Non-blocking, so that a pipe put in its place meanwhile cannot hold the
  // open; the check after it sees what was really opened.
  int fd = -1;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) FailWith("File not found", errno);
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw RunFailure("Bad file name: not a regular file");
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  // A download that failed leaves a web page, whose lines could read as
  // dates and prices.
  char start[kWebPageProbe];
  ssize_t n = 0;
  do {
    n = ::pread(fd, start, sizeof start, 0);
  } while (n < 0 && errno == EINTR);
  if (n > 0 && LooksLikeWebPage(std::string_view(start, static_cast<std::size_t>(n)))) {
    ::close(fd);
    throw RunFailure("not a price file: the file is a web page");
  }
  return PriceLineReader(fd);
}

PriceLineReader::~PriceLineReader() { Close(); }

void PriceLineReader::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  ended_ = true;
}

int PriceLineReader::Peek() {
  if (!ended_ && pos_ >= buffer_.size() && fd_ >= 0) {
    buffer_.resize(kReadChunk);
    ssize_t n = 0;
    do {
      n = ::read(fd_, buffer_.data(), buffer_.size());
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
      const int error = errno;
      buffer_.clear();
      pos_ = 0;
      FailWith("Device I/O error", error);
    }
    buffer_.resize(static_cast<std::size_t>(n));
    pos_ = 0;
  }
  if (ended_ || pos_ >= buffer_.size()) {
    ended_ = true;
    return -1;
  }
  const int c = static_cast<unsigned char>(buffer_[pos_]);
  if (c == kEndOfFile) {
    ended_ = true;
    return -1;
  }
  return c;
}

int PriceLineReader::Get() {
  const int c = Peek();
  if (c >= 0) ++pos_;
  return c;
}

bool PriceLineReader::AtEnd() { return Peek() < 0; }

std::string PriceLineReader::ReadLine() {
  if (AtEnd()) throw RunFailure("Input past end");
  ++lineNumber_;
  // The line ends of a text file; the reader's Peek ends the bytes at a
  // Ctrl-Z.
  return TakeTextLine([this] { return Peek(); }, [this] { return Get(); });
}

// ---- fields -----------------------------------------------------------------

DateStyle DetectDateStyle(std::string_view line) {
  if (line.size() < 4) throw RunFailure("Illegal function call: data line too short");
  for (int i = 0; i < 4; ++i) {
    const int c = static_cast<unsigned char>(line[i]);
    if (c < '0') return DateStyle::Slashed;
    if (c > '9' && LineValue(line) < kSlashedLineLimit) return DateStyle::Slashed;
  }
  return DateStyle::Numeric;
}

int FindPriceColumn(std::string_view line, int start) {
  int count = 0;
  int position = start - 1;
  int end = 0;
  while (count < 4) {
    const int blank = FindText(position + 1, line, " ");
    if (blank <= 1) throw RunFailure("Illegal function call: price field not found");
    if (line[blank - 2] != ' ') {
      ++count;
      end = blank;
    }
    position = blank;
  }
  return end;
}

float NumericDate(std::string_view line) {
  const bool longDate =
      line.size() >= kLongDateDigits && std::all_of(line.begin(), line.begin() + kLongDateDigits,
                                                    [](char c) { return c >= '0' && c <= '9'; });
  if (!longDate) return TextToNumber(LeftPart(line, 6));
  int year = 0;
  for (int i = 0; i < 4; ++i) year = year * 10 + (line[i] - '0');
  const std::optional<int> stored = TwoDigitYear(year);
  if (!stored) return 0;  // outside the date window: no date
  return static_cast<float>(*stored * 10000) + TextToNumber(MidPart(line, 5, 4));
}

// ---- one file ---------------------------------------------------------------

PriceFile::PriceFile(PriceLineReader& lines, DateCheck checkDate)
    : lines_(lines), checkDate_(std::move(checkDate)) {}

void PriceFile::FindFirstDataLine() {
  do {
    line_ = lines_.ReadLine();
  } while (LineValue(line_) == 0);
}

void PriceFile::AnalyseFormat() {
  style_ = DetectDateStyle(line_);
  column_ = FindPriceColumn(line_, 1);
}

float PriceFile::SlashedDate() const {
  const std::optional<float> date = checkDate_(line_);
  if (!date) throw RunFailure("Invalid date in price file");
  return *date;
}

namespace {
// A day more than a week after today is no day of a price file.
float PastOrNear(float date) { return InFuture(date) ? 0.0f : date; }
}  // namespace

float PriceFile::FirstDate() {
  return PastOrNear(style_ == DateStyle::Slashed ? SlashedDate() : NumericDate(line_));
}

float PriceFile::NextLine() {
  line_ = lines_.ReadLine();
  if (style_ == DateStyle::Slashed) {
    const float date = SlashedDate();
    column_ = FindPriceColumn(line_, 2);
    return PastOrNear(date);
  }
  return PastOrNear(static_cast<float>(RoundToWhole(NumericDate(line_))));
}

float PriceFile::Price() const {
  // The fifth field alone: from the price column past its blanks to the
  // next blank.
  std::string_view rest(line_);
  std::size_t start = column_ > 0 ? static_cast<std::size_t>(column_ - 1) : 0;
  while (start < rest.size() && (rest[start] == ' ' || rest[start] == '\t')) ++start;
  std::size_t end = start;
  while (end < rest.size() && rest[end] != ' ' && rest[end] != '\t') ++end;
  const std::string_view field = start < rest.size() ? rest.substr(start, end - start) : "";
  const double written = TextValue(field);
  if (!std::isfinite(written) || std::fabs(written) > kMaxPrice) {
    throw PriceLineError(lines_.LineNumber(), "price out of range");
  }
  return TextToNumber(field);
}

}  // namespace tarvex
