// The printer spool put on pages, and tarvex print's PDF of it read back
// with poppler's tools.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "devices/spool_pages.h"
#include "support/bounded_run.h"
#include "support/command_run.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;
namespace fs = std::filesystem;

TEST(SpoolPages, FormFeedsLineEndsAndControlSequences) {
  struct Case {
    const char* name;
    std::string spool;
    std::vector<SpoolPage> pages;
  };
  const Case cases[] = {
      {"empty spool", "", {}},
      {"CR LF ends a line", "A\r\nB\r\n", {{"A", "B"}}},
      {"the form feed of F1 makes no page of its own", "A\r\n\f\r\n", {{"A"}}},
      {"two form feeds and ESC x 0",
       "ONE\r\n\f\r\nTWO\r\n\f\r\nTHREE\r\n\x1bx0",
       {{"ONE"}, {"", "TWO"}, {"", "THREE"}}},
      {"text before a form feed stays on its page", "A\fB\r\n", {{"A"}, {"B"}}},
      {"form feeds only", "\f\r\n\f\r\n", {}},
      {"a blank page between two is kept", "A\r\n\f\f\r\nB\r\n", {{"A"}, {}, {"", "B"}}},
      {"escape sequences with and without a parameter",
       "\x1b@X\x1bW1Y\x1b"
       "EZ\r\n",
       {{"XYZ"}}},
      {"CP437 bytes stay", "\xc9\xcd\xbb\r\n", {{"\xc9\xcd\xbb"}}},
      {"other controls print nothing",
       "A\x07\x0e"
       "B\r\n",
       {{"AB"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SpoolToPages(c.spool), c.pages);
  }
}

TEST(SpoolPages, SixtySixLinesFillAPage) {
  std::string spool;
  for (int i = 1; i <= 70; ++i) spool += "LINE " + std::to_string(i) + "\r\n";
  const auto pages = SpoolToPages(spool);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].size(), 66u);
  EXPECT_EQ(pages[0].back(), "LINE 66");
  EXPECT_EQ(pages[1].front(), "LINE 67");
}

TEST(SpoolPages, BlankPagesAtTheEndAreLeftOutAndLinesCutAtThePrintersWidth) {
  const std::string wide(132, 'W');
  const std::string widest = wide + "CUT OFF";
  struct Case {
    const char* name;
    std::string spool;
    std::vector<SpoolPage> pages;
    std::size_t cut;
  };
  const Case cases[] = {
      {"three form feeds after the text", "A\r\n\f\f\f", {{"A"}}, 0},
      {"blank pages before the text are kept", "\f\fA\r\n", {{}, {}, {"A"}}, 0},
      {"132 columns fit", wide + "\r\n", {{wide}}, 0},
      {"the 133rd column on is dropped", widest + "\r\nNEXT\r\n", {{wide, "NEXT"}}, 1},
      {"blanks past the width are no cut", wide + "    \r\n", {{wide}}, 0},
      {"a tab past the width stops at it",
       std::string(130, 'T') + "\tX\r\n",
       {{std::string(130, 'T') + "  "}},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpoolPageSplitter splitter;
    std::string_view bytes = c.spool;
    std::vector<SpoolPage> pages;
    while (auto page = splitter.Take(bytes)) pages.push_back(*page);
    while (auto page = splitter.Finish()) pages.push_back(*page);
    EXPECT_EQ(pages, c.pages);
    EXPECT_EQ(splitter.CutLines(), c.cut);
  }
}

// The splitter gives each page as soon as it is finished, with the rest of
// the bytes not yet read, so a spool is never held whole; bytes given a
// few at a time give the same pages.
TEST(SpoolPages, PagesComeOneAtATime) {
  std::string spool;
  for (int page = 1; page <= 3; ++page) {
    spool += "\x1b";  // an escape sequence cut by the chunks below
    spool += "x0PAGE " + std::to_string(page) + "\r\n";
    spool += std::string(1000, 'L') + "\r\n\f\r\n";
  }
  SpoolPageSplitter splitter;
  std::string_view bytes = spool;
  const auto first = splitter.Take(bytes);
  ASSERT_TRUE(first);
  EXPECT_EQ((*first)[0], "PAGE 1");
  EXPECT_EQ((*first)[1].size(), kMaxSpoolColumns);
  EXPECT_GT(bytes.size(), spool.size() * 2 / 3 - 10);  // pages 2 and 3 not yet read

  for (const std::size_t chunk : {1u, 2u, 7u, 1000u}) {
    SCOPED_TRACE(chunk);
    SpoolPageSplitter pieces;
    std::vector<SpoolPage> pages;
    for (std::size_t at = 0; at < spool.size(); at += chunk) {
      std::string_view part = std::string_view(spool).substr(at, chunk);
      while (auto page = pieces.Take(part)) pages.push_back(*page);
      EXPECT_TRUE(part.empty());
    }
    while (auto page = pieces.Finish()) pages.push_back(*page);
    EXPECT_EQ(pages, SpoolToPages(spool));
    EXPECT_EQ(pages.size(), 3u);
    EXPECT_EQ(pieces.CutLines(), 3u);
  }
}

// Output of a shell command, or no value when it did not succeed.
std::optional<std::string> Output(const std::string& command) {
  std::FILE* p = ::popen(command.c_str(), "r");
  if (p == nullptr) return std::nullopt;
  std::string out;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
  if (::pclose(p) != 0) return std::nullopt;
  return out;
}

bool HavePoppler() {
  return Output("command -v pdftotext >/dev/null && command -v pdfinfo").has_value();
}

std::vector<std::string> PagesOfText(const std::string& text) {
  std::vector<std::string> pages(1);
  for (const char c : text) {
    if (c == '\f') {
      pages.emplace_back();
    } else {
      pages.back() += c;
    }
  }
  if (pages.back().empty()) pages.pop_back();
  return pages;
}

TEST(PrintCommand, SpoolBecomesPdfPages) {
  if (!HavePoppler()) GTEST_SKIP() << "no pdftotext (poppler-utils)";
  Session s;
  const std::string wide(100, 'W');
  s.WriteFile("LPT1.PRN", "FIRST PAGE\r\n\f\r\nSECOND \xc9\xcd\xbb PAGE\r\n\f\r\n" + wide +
                              "\r\nTHIRD PAGE\r\n\x1bx0");
  const auto r = RunArgs({"-C", s.dir.string(), "print"}, s.dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string pdf = (s.dir / "LPT1.pdf").string();
  EXPECT_EQ(r.out, pdf + ": 3 pages\n");

  const auto info = Output("pdfinfo '" + pdf + "'");
  ASSERT_TRUE(info);
  EXPECT_NE(info->find("Pages:           3"), std::string::npos) << *info;
  const auto text = Output("pdftotext -layout '" + pdf + "' -");
  ASSERT_TRUE(text);
  const auto pages = PagesOfText(*text);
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
  EXPECT_EQ(r.err, "tarvex: cannot read " + (s.dir / "LPT1.PRN").string() +
                       ": No such file or directory\n");

  s.WriteFile("LPT1.PRN", "\f\r\n\f\r\n");
  r = RunArgs({"print"}, s.dir);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("holds nothing to print"), std::string::npos) << r.err;
  EXPECT_FALSE(s.FileExists("LPT1.pdf"));
}

// What `tarvex print` cannot hold is refused at once, saying why, and no
// PDF is written: a device that never ends, a pipe that would block the
// open, a folder, a sparse file of 2 GB, a spool of more pages than a
// printout ever has.
TEST(PrintCommand, RefusesWhatItCannotHoldAndSaysWhy) {
  struct Case {
    const char* name;
    void (*make)(const fs::path& spool);
    const char* reason;
  };
  const Case cases[] = {
      {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       "cannot read %s: not a regular file"},
      {"a pipe nobody writes", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
       "cannot read %s: not a regular file"},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); },
       "cannot read %s: not a regular file"},
      {"a sparse file of 2 GB",
       [](const fs::path& p) {
         std::ofstream(p).put('A');
         fs::resize_file(p, std::uintmax_t{2} << 30);
       },
       "cannot read %s: larger than 64 MB"},
      {"10001 pages",
       [](const fs::path& p) {
         std::ofstream out(p, std::ios::binary);
         for (int i = 0; i <= 10000; ++i) out << "P\r\n\f\r\n";
       },
       "cannot print %s: more than 10000 pages"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectFinishesWithin(std::chrono::seconds(20), [&] {
      Session s;
      const fs::path spool = s.dir / "LPT1.PRN";
      c.make(spool);
      const auto start = std::chrono::steady_clock::now();
      const auto r = RunArgs({"print"}, s.dir);
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
      EXPECT_EQ(r.exitCode, 1);
      std::string reason = c.reason;
      reason.replace(reason.find("%s"), 2, spool.string());
      EXPECT_EQ(r.err, "tarvex: " + reason + "\n");
      EXPECT_FALSE(s.FileExists("LPT1.pdf"));
    });
  }
}

// One line of 10 MB prints as one line cut at the printer's width; the
// command says so.
TEST(PrintCommand, AVeryLongLineIsCutAtThePrintersWidth) {
  Session s;
  const std::string head = "HEAD" + std::string(128, '-');
  s.WriteFile("LPT1.PRN", head + std::string(10 << 20, 'X') + "\r\nNEXT LINE\r\n" +
                              std::string(132, 'W') + "\r\n");
  const auto r = RunArgs({"-C", s.dir.string(), "print"}, s.dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, (s.dir / "LPT1.pdf").string() + ": 1 page\n");
  EXPECT_EQ(r.err, "tarvex: 1 line cut at column 132, the printer's width\n");
  if (!HavePoppler()) GTEST_SKIP() << "no pdftotext (poppler-utils)";
  const auto text = Output("pdftotext -layout '" + (s.dir / "LPT1.pdf").string() + "' -");
  ASSERT_TRUE(text);
  EXPECT_NE(text->find(head + "\n"), std::string::npos);
  EXPECT_EQ(text->find("XX"), std::string::npos);
  EXPECT_NE(text->find("NEXT LINE"), std::string::npos);
  // A line of the full width is whole, in the smaller font.
  EXPECT_NE(text->find(std::string(132, 'W') + "\n"), std::string::npos);
}

}  // namespace
}  // namespace tarvex
