// The printer spool as pages of text, as a line printer would put it on
// paper: a form feed starts a new page, a line feed a new line (a carriage
// return is dropped), a page holds 66 lines and goes on on the next one,
// printer control sequences (ESC x 0 and the like) and other control
// characters print nothing. The text stays CP437 bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvex {

constexpr int kLinesPerPage = 66;
constexpr int kColumnsPerPage = 80;

using SpoolPage = std::vector<std::string>;

// The pages of `spool`. Trailing blank lines of a page are dropped, and so
// is a last page that holds nothing (the form feed that ends a printout);
// a spool of paper movement only gives no page.
std::vector<SpoolPage> SpoolToPages(std::string_view spool);

}  // namespace tarvex
