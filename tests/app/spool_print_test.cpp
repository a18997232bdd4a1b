// The printer spool put on pages, and tarvex print's PDF of it read back
// with poppler's tools.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "devices/spool_pages.h"
#include "support/command_run.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;

// Checks the way from spool bytes to printed pages in two stages. SpoolToPages is called directly
// with short spools for its page and control rules; then the print command runs on spool files,
// and the PDF's text is taken out again through a shell and split into pages for comparison. That
// read back is skipped where the tools are not installed, while the page rules and the failure
// messages are checked without them.
TEST(SpoolPages, FormFeedsLineEndsAndControlSequences) {
  struct Case {
    const char* name;
    std::string spool;
    std::vector<SpoolPage> pages;
  };
  // A CR LF right after a form feed ends an empty first line on the new page, hence {"", "TWO"};
  // at the end of the spool such a page is dropped. Literals are split before E and B because a
  // hex escape would take those letters as further digits.
  const Case cases[] = {
      {"empty spool", "", {}},
      {"CR LF ends a line", "A\r\nB\r\n", {{"A", "B"}}},
      {"the form feed of F1 makes no page of its own", "A\r\n\f\r\n", {{"A"}}},
      {"two form feeds and ESC x 0", "ONE\r\n\f\r\nTWO\r\n\f\r\nTHREE\r\n\x1bx0",
       {{"ONE"}, {"", "TWO"}, {"", "THREE"}}},
      {"text before a form feed stays on its page", "A\fB\r\n", {{"A"}, {"B"}}},
      {"form feeds only", "\f\r\n\f\r\n", {}},
      {"a blank page between two is kept", "A\r\n\f\f\r\nB\r\n", {{"A"}, {}, {"", "B"}}},
      {"escape sequences with and without a parameter", "\x1b@X\x1bW1Y\x1b" "EZ\r\n",
       {{"XYZ"}}},
      {"CP437 bytes stay", "\xc9\xcd\xbb\r\n", {{"\xc9\xcd\xbb"}}},
      {"other controls print nothing", "A\x07\x0e" "B\r\n", {{"AB"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SpoolToPages(c.spool), c.pages);
  }
}

// Without any form feed, 70 lines break after the 66th, which leaves 67 to 70 for the second page.
TEST(SpoolPages, SixtySixLinesFillAPage) {
  std::string spool;
  for (int i = 1; i <= 70; ++i) spool += "LINE " + std::to_string(i) + "\r\n";
  const auto pages = SpoolToPages(spool);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].size(), 66u);
  EXPECT_EQ(pages[0].back(), "LINE 66");
  EXPECT_EQ(pages[1].front(), "LINE 67");
}

// Output of a shell command, or no value when it did not succeed.
std::optional<std::string> Output(const std::string& command) {
  std::FILE* p = ::popen(command.c_str(), "r");
  if (p == nullptr) return std::nullopt;
  std::string out;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
  // The status is nonzero for a failing exit as well as for a signal, so partial output is not
  // taken for a result.
  if (::pclose(p) != 0) return std::nullopt;
  return out;
}

// Only the exit status counts; && makes it fail when either tool is absent.
bool HavePoppler() { return Output("command -v pdftotext >/dev/null && command -v pdfinfo").has_value(); }

std::vector<std::string> PagesOfText(const std::string& text) {
  std::vector<std::string> pages(1);
  for (const char c : text) {
    if (c == '\f') {
      pages.emplace_back();
    } else {
      pages.back() += c;
    }
  }
  // pdftotext ends each page with a form feed, so "a\fb\f" splits into three pieces, the last one
  // empty and no page.
  if (pages.back().empty()) pages.pop_back();
  return pages;
}

TEST(PrintCommand, SpoolBecomesPdfPages) {
  if (!HavePoppler()) GTEST_SKIP() << "no pdftotext (poppler-utils)";
  Session s;
  const std::string wide(100, 'W');
  // Two form feeds make three pages; the closing ESC x 0 must add neither a page nor text.
  s.WriteFile("LPT1.PRN", "FIRST PAGE\r\n\f\r\nSECOND \xc9\xcd\xbb PAGE\r\n\f\r\n" + wide +
                              "\r\nTHIRD PAGE\r\n\x1bx0");
  const auto r = RunArgs({"-C", s.dir.string(), "print"}, s.dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string pdf = (s.dir / "LPT1.pdf").string();
  // Without --pdf the PDF goes beside the spool under the same base name.
  EXPECT_EQ(r.out, pdf + ": 3 pages\n");

  const auto info = Output("pdfinfo '" + pdf + "'");
  ASSERT_TRUE(info);
  EXPECT_NE(info->find("Pages:           3"), std::string::npos) << *info;
  const auto text = Output("pdftotext -layout '" + pdf + "' -");
  ASSERT_TRUE(text);
  const auto pages = PagesOfText(*text);
  // Stops here on a wrong count, since the checks below index pages 0 to 2.
  ASSERT_EQ(pages.size(), 3u) << *text;
  EXPECT_NE(pages[0].find("FIRST PAGE"), std::string::npos);
  // CP437 box characters shown as their glyphs.
  EXPECT_NE(pages[1].find("SECOND \u2554\u2550\u2557 PAGE"), std::string::npos) << pages[1];
  // A line wider than 80 columns is whole on its line, not wrapped.
  EXPECT_NE(pages[2].find(wide + "\n"), std::string::npos) << pages[2];
  EXPECT_NE(pages[2].find("THIRD PAGE"), std::string::npos);
  // The printer's control bytes print nothing.
  EXPECT_EQ(text->find("x0"), std::string::npos);
  EXPECT_EQ(text->find('\x1b'), std::string::npos);
  // The spool is left as it was.
  EXPECT_EQ(s.ReadFile("LPT1.PRN").substr(0, 10), "FIRST PAGE");
}

TEST(PrintCommand, NamedSpoolAndPdfAndTheFailures) {
  Session s;
  s.WriteFile("other.prn", "HELLO\r\n");
  const std::string pdf = (s.dir / "out.pdf").string();
  auto r = RunArgs({"print", "--pdf", pdf, (s.dir / "other.prn").string()}, s.dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(s.ReadFile("out.pdf").substr(0, 5), "%PDF-");

  r = RunArgs({"print"}, s.dir);  // no spool yet
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "tarvex: cannot read " + (s.dir / "LPT1.PRN").string() + "\n");

  // Form feeds and line ends alone give no pages, so the command fails and must not leave an empty
  // PDF behind.
  s.WriteFile("LPT1.PRN", "\f\r\n\f\r\n");
  r = RunArgs({"print"}, s.dir);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("holds nothing to print"), std::string::npos) << r.err;
  EXPECT_FALSE(s.FileExists("LPT1.pdf"));
}

}  // namespace
}  // namespace tarvex
