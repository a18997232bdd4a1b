// Reading one downloaded price file: its lines, the style of its dates, the
// column of its prices, and each line's date and price.
//
// A data line holds fields separated by blanks: the date first, the price
// fifth (the field after the blank that ends field 4; a sixth field, a
// volume, is not read). Leading lines that read
// as 0 (titles, headings) come before the first data line, which fixes the
// date style for the file: numeric YYMMDD (or YYYYMMDD), or slashed
// month/day/year.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tarvex {

// The largest price file either reader takes (.DAT and .CSV): ten years of
// daily rows are about 150 KB.
constexpr std::uintmax_t kMaxPriceFileBytes = 64u << 20;

// Lines of a price file. A line ends with CR LF, a lone CR or a lone LF,
// and holds at most 255 characters (the rest of a longer one is the next
// line). A Ctrl-Z (character 26) ends the file, as old files end with one.
class PriceLineReader {
 public:
  // The lines of the given bytes.
  static PriceLineReader FromBytes(std::string bytes);
  // Opens a file for reading. Only a regular file is opened: a directory,
  // a device or a pipe is refused at once, without waiting on it, and so
  // is a file larger than kMaxPriceFileBytes. A file that is missing or
  // cannot be opened throws RunFailure.
  static PriceLineReader Open(const std::filesystem::path& path);

  ~PriceLineReader();
  PriceLineReader(const PriceLineReader&) = delete;
  PriceLineReader& operator=(const PriceLineReader&) = delete;

  // True when no line is left.
  bool AtEnd();
  // The next line without its line end; reading past the end or a read
  // error throws RunFailure.
  std::string ReadLine();
  // The number (from 1) of the line ReadLine gave last.
  int LineNumber() const { return lineNumber_; }
  void Close();

 private:
  explicit PriceLineReader(int fd) : fd_(fd) {}
  explicit PriceLineReader(std::string bytes) : buffer_(std::move(bytes)) {}
  int Peek();  // next byte, or -1 at the end
  int Get();

  int fd_ = -1;
  std::string buffer_;
  std::size_t pos_ = 0;
  bool ended_ = false;
  int lineNumber_ = 0;
};

enum class DateStyle { Numeric, Slashed };

// The date of a slashed line (month/day/year at its start), or no value
// when the date is refused.
using DateCheck = std::function<std::optional<float>(const std::string&)>;

// Slashed when one of the first four characters lies below "0", or above
// "9" while the whole line reads as a number below 860000. A line shorter
// than four characters throws RunFailure.
DateStyle DetectDateStyle(std::string_view line);

// Position of the blank that ends field 4, the search beginning at `start`.
// A blank ends a field when the character before it is not a blank. Fewer
// than four field ends, or a blank at position 1, throw RunFailure.
int FindPriceColumn(std::string_view line, int start);

// The numeric date of a line, as a stored date YYMMDD. A line that begins
// with eight digits has the date YYYYMMDD, 0 (no date) when its year lies
// outside the date window; any other line has its first six characters
// as YYMMDD.
float NumericDate(std::string_view line);

// One price file, read line by line.
class PriceFile {
 public:
  // `checkDate` reads the dates of slashed lines.
  PriceFile(PriceLineReader& lines, DateCheck checkDate);

  // Skips the lines that read as 0 and keeps the first one that does not.
  // A file without such a line throws RunFailure when its end is passed.
  void FindFirstDataLine();
  // The date style and the price column, from the first data line; throws
  // RunFailure when the line does not have them.
  void AnalyseFormat();
  // The date of the first data line; a refused slashed date throws
  // RunFailure.
  float FirstDate();

  bool AtEnd() { return lines_.AtEnd(); }
  // Reads the next line and returns its date, a whole number. A slashed
  // line gets its own price column. A refused date, or a slashed line
  // without four field ends, throws RunFailure. A date more than a week
  // after today is no date (0), as one outside the date window is.
  float NextLine();
  // The price of the current line: its field after the price column. One
  // that is not finite or lies beyond 999,999.99 either way throws
  // PriceLineError with the line's number.
  float Price() const;

  DateStyle Style() const { return style_; }
  int PriceColumn() const { return column_; }
  const std::string& Line() const { return line_; }

 private:
  float SlashedDate() const;

  PriceLineReader& lines_;
  DateCheck checkDate_;
  std::string line_;
  DateStyle style_ = DateStyle::Numeric;
  int column_ = 0;
};

}  // namespace tarvex
