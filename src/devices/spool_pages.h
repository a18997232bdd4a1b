// The printer spool as pages of text, as a line printer would put it on
// paper: a form feed starts a new page, a line feed a new line (a carriage
// return is dropped), a page holds 66 lines and goes on on the next one,
// printer control sequences (ESC x 0 and the like) and other control
// characters print nothing. A line holds at most 132 columns, the width of
// a wide-carriage printer: what runs past it is dropped, as the printer
// drops what runs past its last print position. The text stays CP437 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvex {

constexpr int kLinesPerPage = 66;
constexpr int kColumnsPerPage = 80;
constexpr std::size_t kMaxSpoolColumns = 132;

using SpoolPage = std::vector<std::string>;

// Splits spool bytes into pages as they come, holding no more than the page
// being filled and one finished page. Trailing blank lines of a page are
// dropped, and so are the blank pages at the end (the form feed that ends
// a printout); a blank page before or between printed ones is kept as the
// printer gave it. A spool of paper movement only gives no page.
class SpoolPageSplitter {
 public:
  // Takes bytes from the front of `bytes` until a page is ready and
  // returns it; nothing when the bytes ran out first (more may follow).
  std::optional<SpoolPage> Take(std::string_view& bytes);
  // At the end of the spool: the pages still held, one a call, then
  // nothing.
  std::optional<SpoolPage> Finish();
  // How many lines were cut at kMaxSpoolColumns so far.
  std::size_t CutLines() const { return cutLines_; }
  // How many of the bytes taken lie before the end of the last page given
  // out: where the page after it begins (after a form feed, or at the line
  // that did not fit on a full page). 0 before the first page.
  std::uintmax_t GivenUpTo() const { return givenUpTo_; }

 private:
  struct Finished {
    SpoolPage page;
    std::uintmax_t end = 0;  // bytes taken up to the page's end
  };
  // Consumes one byte; true when a finished page waits in done_.
  bool Consume(char c);
  void EndLine();
  void EndPage(std::uintmax_t end);
  // A finished page held back, after the blank pages before it.
  std::optional<SpoolPage> Ready();

  enum class Escape { None, Command, Parameter };
  Escape escape_ = Escape::None;
  std::string line_;
  bool lineCut_ = false;
  SpoolPage page_;
  std::deque<Finished> done_;          // finished, not yet sorted (at most two)
  std::optional<Finished> held_;       // the next printed page
  std::deque<std::uintmax_t> blanks_;  // ends of the blank pages before held_ (or the next)
  std::uintmax_t taken_ = 0;           // bytes consumed
  std::uintmax_t lineStart_ = 0;       // where the line being filled began
  std::uintmax_t givenUpTo_ = 0;
  std::size_t cutLines_ = 0;
  bool finished_ = false;
};

// The pages of a whole spool in memory (a printout).
std::vector<SpoolPage> SpoolToPages(std::string_view spool);

}  // namespace tarvex
