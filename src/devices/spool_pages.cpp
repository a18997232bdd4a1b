#include "devices/spool_pages.h"

#include <algorithm>
#include <utility>

namespace tarvex {

namespace {

constexpr char kEsc = 27;

// ESC/P commands that take one parameter byte after their letter; every
// other ESC command is the escape and one byte.
bool TakesParameter(char command) {
  switch (command) {
    case 'x':
    case '-':
    case 'W':
    case '3':
    case 'A':
    case 'C':
    case 'J':
    case 'l':
    case 'Q':
    case '!':
    case 'w':
    case 'k':
    case 'N':
    case 'U': return true;
    default: return false;
  }
}

void TrimPage(SpoolPage& page) {
  while (!page.empty() && page.back().find_first_not_of(' ') == std::string::npos) page.pop_back();
}

}  // namespace

void SpoolPageSplitter::EndPage(std::uintmax_t end) {
  TrimPage(page_);
  done_.push_back({std::move(page_), end});
  page_.clear();
}

void SpoolPageSplitter::EndLine() {
  // A full page ends where the line that does not fit on it began.
  if (static_cast<int>(page_.size()) == kLinesPerPage) EndPage(lineStart_);
  page_.push_back(std::move(line_));
  line_.clear();
  lineCut_ = false;
  lineStart_ = taken_;
}

bool SpoolPageSplitter::Consume(char c) {
  ++taken_;
  switch (escape_) {
    case Escape::Command:
      escape_ = TakesParameter(c) ? Escape::Parameter : Escape::None;
      return false;
    case Escape::Parameter: escape_ = Escape::None; return false;
    case Escape::None: break;
  }
  if (c == kEsc) {
    escape_ = Escape::Command;
  } else if (c == '\n') {
    EndLine();
  } else if (c == '\f') {
    // The text of the line so far is on the page being ejected.
    if (!line_.empty()) EndLine();
    EndPage(taken_);
    lineStart_ = taken_;
  } else if (c == '\t') {
    const std::size_t to = std::min(line_.size() + 8 - line_.size() % 8, kMaxSpoolColumns);
    line_.resize(std::max(to, line_.size()), ' ');
  } else if (static_cast<unsigned char>(c) >= 32) {
    if (line_.size() < kMaxSpoolColumns) {
      line_ += c;
    } else if (c != ' ' && !lineCut_) {
      lineCut_ = true;
      ++cutLines_;
    }
  }
  return !done_.empty();
}

std::optional<SpoolPage> SpoolPageSplitter::Ready() {
  // Finished pages come in order; a blank one is only counted, and given
  // out once a printed page follows it.
  while (!held_ && !done_.empty()) {
    Finished page = std::move(done_.front());
    done_.pop_front();
    if (page.page.empty()) {
      blanks_.push_back(page.end);
    } else {
      held_ = std::move(page);
    }
  }
  if (!held_) return std::nullopt;
  if (!blanks_.empty()) {
    givenUpTo_ = blanks_.front();
    blanks_.pop_front();
    return SpoolPage{};
  }
  givenUpTo_ = held_->end;
  SpoolPage page = std::move(held_->page);
  held_.reset();
  return page;
}

std::optional<SpoolPage> SpoolPageSplitter::Take(std::string_view& bytes) {
  for (;;) {
    if (auto page = Ready()) return page;
    if (bytes.empty()) return std::nullopt;
    std::size_t used = 0;
    while (used < bytes.size() && !Consume(bytes[used++])) {
    }
    bytes.remove_prefix(used);
  }
}

std::optional<SpoolPage> SpoolPageSplitter::Finish() {
  if (!finished_) {
    finished_ = true;
    escape_ = Escape::None;
    if (!line_.empty()) EndLine();
    EndPage(taken_);
  }
  // Blank pages left without a printed page after them are not given out.
  return Ready();
}

std::vector<SpoolPage> SpoolToPages(std::string_view spool) {
  SpoolPageSplitter splitter;
  std::vector<SpoolPage> pages;
  while (auto page = splitter.Take(spool)) pages.push_back(std::move(*page));
  while (auto page = splitter.Finish()) pages.push_back(std::move(*page));
  return pages;
}

}  // namespace tarvex
