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

// Where the pages given out end, so that a print can start the next one
// there: after a form feed (the line end that follows belongs to the next
// page), before the blank pages that end a spool, at the line that did not
// fit on a full page, or at the end of a last page without a form feed.
TEST(SpoolPages, WherePagesEnd) {
  std::string sixtySix;
  for (int i = 1; i <= 66; ++i) sixtySix += "L\r\n";
  struct Case {
    const char* name;
    std::string spool;
    std::size_t end;
  };
  const Case cases[] = {
      {"nothing printed", "\f\r\n", 0},
      {"after the form feed, before its line end", "A\r\n\f\r\n", 4},
      {"before the form feeds of F1 that follow", "A\r\n\f\r\n\f\r\n\f\r\n", 4},
      {"a blank page between two counts", "A\r\n\f\f\r\nB\r\n\f\r\n", 11},
      {"a last page without a form feed ends the spool", "A\r\n\f\r\nB\r\n", 9},
      {"a full page ends before the line that does not fit", sixtySix + "NEXT", 66 * 3 + 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpoolPageSplitter splitter;
    std::string_view bytes = c.spool;
    while (splitter.Take(bytes)) {
    }
    while (splitter.Finish()) {
    }
    EXPECT_EQ(splitter.GivenUpTo(), c.end);
  }
  // Given a page at a time, the end follows the last page given.
  SpoolPageSplitter splitter;
  const std::string spool = sixtySix + "NEXT\r\n\f\r\nLAST\r\n";
  std::string_view bytes = spool;
  ASSERT_TRUE(splitter.Take(bytes));
  EXPECT_EQ(splitter.GivenUpTo(), 66u * 3);
}

// A printout appended after a print begins where the pages printed ended:
// the pages of the new part are the pages the whole spool gives after those
// printed before, whatever ended them (a form feed and its line end, the
// form feeds of F1, a full page of 66 lines).
TEST(SpoolPages, TheNewPartGivesTheWholeSpoolsLaterPages) {
  std::string fullPage;
  for (int i = 1; i <= 66; ++i) fullPage += "FULL " + std::to_string(i) + "\r\n";
  const std::string second = "SECOND\r\n\x1bx0MORE\r\n\f\r\n";
  const std::string firsts[] = {
      "FIRST\r\n\f\r\n",
      "FIRST\r\n\f\r\n\f\r\n",  // F1 after the printout: a blank page between
      fullPage,
      "FIRST\r\n\f\r\n" + fullPage + "\f\r\n",
  };
  for (const std::string& first : firsts) {
    SCOPED_TRACE(first.substr(0, 20));
    SpoolPageSplitter splitter;
    std::string_view bytes = first;
    std::size_t printed = 0;
    while (splitter.Take(bytes)) ++printed;
    while (splitter.Finish()) ++printed;
    const std::vector<SpoolPage> all = SpoolToPages(first + second);
    const std::vector<SpoolPage> added =
        SpoolToPages((first + second).substr(splitter.GivenUpTo()));
    ASSERT_GE(all.size(), printed);
    EXPECT_EQ(added, std::vector<SpoolPage>(all.begin() + static_cast<long>(printed), all.end()));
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

// The text of each page of a PDF, or nothing without poppler's tools.
std::vector<std::string> PdfPages(const fs::path& pdf) {
  const auto text = Output("pdftotext -layout '" + pdf.string() + "' -");
  EXPECT_TRUE(text) << pdf;
  return text ? PagesOfText(*text) : std::vector<std::string>{};
}

void AppendTo(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::app) << bytes;
}

// Each print renders what was appended since the last one: a second print
// gives only the new pages (the same as the whole spool's last pages), a
// third with nothing new says so and leaves the PDF; --all renders it all.
TEST(PrintCommand, PrintsWhatWasAppendedSinceTheLastPrint) {
  if (!HavePoppler()) GTEST_SKIP() << "no pdftotext (poppler-utils)";
  Session s;
  const fs::path spool = s.dir / "LPT1.PRN";
  const fs::path pdf = s.dir / "LPT1.pdf";
  s.WriteFile("LPT1.PRN", "MONDAY REPORT\r\n\f\r\n");
  auto r = RunArgs({"-C", s.dir.string(), "print"}, s.dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, pdf.string() + ": 1 page\n");
  EXPECT_TRUE(s.FileExists("LPT1.PRN.mark"));

  // F1 once, then two printouts of a page each.
  AppendTo(spool, "\f\r\nTUESDAY PAGE ONE\r\n\f\r\nTUESDAY PAGE TWO\r\n\f\r\n");
  r = RunArgs({"-C", s.dir.string(), "print"}, s.dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, pdf.string() + ": 3 pages\n");
  EXPECT_EQ(r.err, "");
  const std::vector<std::string> added = PdfPages(pdf);
  ASSERT_EQ(added.size(), 3u);
  EXPECT_EQ(std::string(added[0].find_first_not_of(" \n") == std::string::npos ? "blank" : "text"),
            "blank");
  EXPECT_NE(added[1].find("TUESDAY PAGE ONE"), std::string::npos);
  EXPECT_NE(added[2].find("TUESDAY PAGE TWO"), std::string::npos);
  for (const std::string& page : added) EXPECT_EQ(page.find("MONDAY"), std::string::npos);

  r = RunArgs({"-C", s.dir.string(), "print"}, s.dir);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "tarvex: " + spool.string() +
                       " holds nothing new to print since the last print (--all prints it all)\n");
  EXPECT_EQ(PdfPages(pdf), added) << "the PDF of the last print stays";

  const fs::path whole = s.dir / "all.pdf";
  r = RunArgs({"-C", s.dir.string(), "print", "--all", "--pdf", whole.string()}, s.dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<std::string> all = PdfPages(whole);
  ASSERT_EQ(all.size(), 4u);
  EXPECT_NE(all[0].find("MONDAY REPORT"), std::string::npos);
  EXPECT_EQ(std::vector<std::string>(all.begin() + 1, all.end()), added);
}

// A spool deleted and begun again is printed from its beginning: when it
// is shorter than the mark, and when it is another file (another inode)
// that has grown past the mark.
TEST(PrintCommand, ASpoolBegunAgainIsPrintedFromItsBeginning) {
  if (!HavePoppler()) GTEST_SKIP() << "no pdftotext (poppler-utils)";
  const std::string old = "AN OLD PRINTOUT OF SOME LENGTH\r\n\f\r\n";
  struct Case {
    const char* name;
    std::string fresh;
  };
  const Case cases[] = {
      {"shorter than the mark", "NEW\r\n\f\r\n"},
      {"another file, longer", "NEW\r\n\f\r\n" + std::string(100, 'X') + "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    const fs::path spool = s.dir / "LPT1.PRN";
    s.WriteFile("LPT1.PRN", old);
    ASSERT_EQ(RunArgs({"-C", s.dir.string(), "print"}, s.dir).exitCode, 0);
    // Made beside the old spool before that goes, so it is another inode.
    s.WriteFile("fresh.prn", c.fresh);
    fs::rename(s.dir / "fresh.prn", spool);
    const auto r = RunArgs({"-C", s.dir.string(), "print"}, s.dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "tarvex: " + spool.string() +
                         " was begun again since the last print; printing it from its beginning\n");
    const std::vector<std::string> pages = PdfPages(s.dir / "LPT1.pdf");
    ASSERT_FALSE(pages.empty());
    EXPECT_NE(pages[0].find("NEW"), std::string::npos) << pages[0];
  }
}

// The mark moves only when the PDF was written: a PDF that cannot be
// written leaves it, and the next print renders the same pages. A spool
// that cannot be read says why (the system's reason) and writes no mark;
// a mark that cannot be read is passed over and said so.
TEST(PrintCommand, TheMarkMovesOnlyWithAWrittenPdf) {
  if (!HavePoppler()) GTEST_SKIP() << "no pdftotext (poppler-utils)";
  Session s;
  const fs::path spool = s.dir / "LPT1.PRN";
  s.WriteFile("LPT1.PRN", "FIRST\r\n\f\r\n");
  ASSERT_EQ(RunArgs({"-C", s.dir.string(), "print"}, s.dir).exitCode, 0);
  const std::string mark = s.ReadFile("LPT1.PRN.mark");
  AppendTo(spool, "SECOND\r\n\f\r\n");

  auto r = RunArgs({"-C", s.dir.string(), "print", "--pdf", "/dev/full"}, s.dir);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "tarvex: cannot write /dev/full: No space left on device\n");
  EXPECT_EQ(s.ReadFile("LPT1.PRN.mark"), mark);

  r = RunArgs({"-C", s.dir.string(), "print"}, s.dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<std::string> pages = PdfPages(s.dir / "LPT1.pdf");
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_NE(pages[0].find("SECOND"), std::string::npos);
  EXPECT_NE(s.ReadFile("LPT1.PRN.mark"), mark);

  // A spool behind a link to itself cannot be opened.
  const fs::path looped = s.dir / "LOOP.PRN";
  fs::create_symlink(looped.filename(), looped);
  r = RunArgs({"-C", s.dir.string(), "print", looped.string()}, s.dir);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err,
            "tarvex: cannot read " + looped.string() + ": Too many levels of symbolic links\n");
  EXPECT_FALSE(s.FileExists("LOOP.PRN.mark"));

  // A mark that is no mark: the whole spool is printed, and a new mark
  // written.
  s.WriteFile("LPT1.PRN.mark", "something else\n");
  r = RunArgs({"-C", s.dir.string(), "print"}, s.dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "tarvex: cannot read " + (s.dir / "LPT1.PRN.mark").string() +
                       ": not a mark of tarvex print; printing " + spool.string() +
                       " from its beginning\n");
  EXPECT_EQ(PdfPages(s.dir / "LPT1.pdf").size(), 2u);
  EXPECT_EQ(RunArgs({"-C", s.dir.string(), "print"}, s.dir).exitCode, 1) << "nothing new";

  // A mark that cannot be written (a folder under its name): the PDF is
  // there, the command fails saying so.
  fs::remove(s.dir / "LPT1.PRN.mark");
  fs::create_directory(s.dir / "LPT1.PRN.mark");
  r = RunArgs({"-C", s.dir.string(), "print"}, s.dir);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("the next print prints these pages again"), std::string::npos) << r.err;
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
