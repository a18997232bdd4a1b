#include "devices/spool_pages.h"

namespace tarvex {

namespace {

constexpr char kEsc = 27;

// ESC/P commands that take one parameter byte after their letter; every
// other ESC command is the escape and one byte.
bool TakesParameter(char command) {
  switch (command) {
    case 'x': case '-': case 'W': case '3': case 'A': case 'C': case 'J':
    case 'l': case 'Q': case '!': case 'w': case 'k': case 'N': case 'U':
      return true;
    default:
      return false;
  }
}

void TrimPage(SpoolPage& page) {
  while (!page.empty() && page.back().find_first_not_of(' ') == std::string::npos) page.pop_back();
}

}  // namespace

std::vector<SpoolPage> SpoolToPages(std::string_view spool) {
  std::vector<SpoolPage> pages(1);
  std::string line;
  auto endPage = [&] {
    TrimPage(pages.back());
    pages.emplace_back();
  };
  auto endLine = [&] {
    if (static_cast<int>(pages.back().size()) == kLinesPerPage) endPage();
    pages.back().push_back(line);
    line.clear();
  };
  for (std::size_t i = 0; i < spool.size(); ++i) {
    const char c = spool[i];
    if (c == kEsc) {
      if (i + 1 < spool.size() && TakesParameter(spool[i + 1])) ++i;
      ++i;
    } else if (c == '\n') {
      endLine();
    } else if (c == '\f') {
      // The text of the line so far is on the page being ejected.
      if (!line.empty()) endLine();
      endPage();
    } else if (c == '\t') {
      line.append(8 - line.size() % 8, ' ');
    } else if (static_cast<unsigned char>(c) >= 32) {
      line += c;
    }
  }
  if (!line.empty()) endLine();
  TrimPage(pages.back());
  // Pages that only the form feeds made are not paper the user wants, but
  // a blank page between two printed ones is kept as the printer gave it.
  if (pages.back().empty()) pages.pop_back();
  for (const auto& page : pages) {
    if (!page.empty()) return pages;
  }
  return {};
}

}  // namespace tarvex
