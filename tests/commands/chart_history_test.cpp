// tarvex chart --history: a stock's archived weeks over the years, the
// line broken where weeks are missing, and the refusals.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "support/archive_lists.h"
#include "support/command_run.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;

// Three years of weeks, 1987 to 1989, saved 52 at a time: the list keeps
// the last 52, the archive all 156. A fourth stock has no prices.
void SaveThreeYears(Session& s) {
  ASSERT_EQ(SaveForArchive(s.dir, WeeksList(1, 52)), std::nullopt);
  ASSERT_EQ(SaveForArchive(s.dir, WeeksList(53, 104)), std::nullopt);
  std::vector<std::string> names = kArchiveNames;
  names.push_back("NONE");
  StockList last = WeeksList(105, 156, names);
  for (int p = 1; p <= 52; ++p) last.PriceTable[4][p] = 0;
  ASSERT_EQ(SaveForArchive(s.dir, last), std::nullopt);
}

CommandRunResult Chart(const Session& s, std::vector<std::string> args) {
  args.insert(args.begin(), {"-C", s.dir.string(), "chart"});
  return RunArgs(args, s.dir);
}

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

// The text of a PDF page, as poppler reads it.
std::optional<std::string> PdfText(const std::string& pdf) {
  if (!Output("command -v pdftotext >/dev/null")) return std::nullopt;
  return Output("pdftotext -layout '" + pdf + "' -");
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The path data of the SVG's price line.
std::string PriceLine(const std::string& svg) {
  const std::size_t style = svg.find("stroke:rgb(10%,25%,70%)");
  if (style == std::string::npos) return "";
  const std::size_t start = svg.rfind("<path", style);
  const std::size_t d = svg.find(" d=\"", start);
  return svg.substr(d + 4, svg.find('"', d + 4) - d - 4);
}

// The x of each upright line of the grid (the price grid's lines lie flat).
std::vector<double> UprightGridLines(const std::string& svg) {
  std::vector<double> xs;
  const std::string grid = "stroke:rgb(88%,88%,88%)";
  for (std::size_t at = svg.find(grid); at != std::string::npos; at = svg.find(grid, at + 1)) {
    const std::size_t d = svg.find(" d=\"", at);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (std::sscanf(svg.c_str() + d + 4, "M %lf %lf L %lf %lf", &x0, &y0, &x1, &y1) == 4 &&
        x0 == x1) {
      xs.push_back(x0);
    }
  }
  return xs;
}

TEST(ChartHistory, ThreeArchivedYearsHaveTheYearsAlongTheBottom) {
  Session s;
  SaveThreeYears(s);
  const std::string png = (s.dir / "chps.png").string();
  const auto r = Chart(s, {"--history", "--stock", "1", "-o", png});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, png + "\n");
  cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
  ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(image), 800);
  EXPECT_EQ(cairo_image_surface_get_height(image), 500);
  cairo_surface_destroy(image);

  const std::string pdf = (s.dir / "chps.pdf").string();
  ASSERT_EQ(Chart(s, {"--history", "--stock", "1", "-o", pdf}).exitCode, 0);
  const std::string list = (s.dir / "list.pdf").string();
  ASSERT_EQ(Chart(s, {"--stock", "1", "-o", list}).exitCode, 0);
  const auto history = PdfText(pdf);
  const auto periods = PdfText(list);
  if (!history || !periods) GTEST_SKIP() << "no pdftotext (poppler-utils)";
  EXPECT_NE(history->find("ChipsTec-CHPS(O) (list 1, stock 1, 156 archived weeks)"),
            std::string::npos)
      << *history;
  for (const char* year : {"1987", "1988", "1989"}) {
    EXPECT_EQ(Count(*history, year), 1) << year << " in\n" << *history;
  }
  EXPECT_EQ(history->find("1989-"), std::string::npos) << *history;  // no dates
  // The prices of all three years: 10.25 to 49.00 on the scale.
  EXPECT_NE(history->find("10.00"), std::string::npos) << *history;
  EXPECT_NE(history->find("50.00"), std::string::npos) << *history;
  // The list's own chart: its 52 periods of 1989, by date.
  EXPECT_NE(periods->find("1988-12-30"), std::string::npos) << *periods;
  EXPECT_EQ(periods->find("1987"), std::string::npos) << *periods;

  // SVG: a faint upright line at each of the two New Year's Days within
  // the span, placed by date (week 1 is 1987-01-02, week 156 is 1989-12-22,
  // 1085 days later; 1988-01-01 is 364 days on, 1989-01-01 730).
  const auto svg = [&](const std::vector<std::string>& args) {
    std::vector<std::string> all = args;
    all.insert(all.end(), {"-o", (s.dir / "c.svg").string()});
    EXPECT_EQ(Chart(s, all).exitCode, 0);
    return s.ReadFile("c.svg");
  };
  const std::vector<double> years = UprightGridLines(svg({"--history", "--stock", "1"}));
  ASSERT_EQ(years.size(), 2u);
  EXPECT_NEAR(years[0], 70 + 685.0 * 364 / 1085, 0.5);
  EXPECT_NEAR(years[1], 70 + 685.0 * 730 / 1085, 0.5);
  EXPECT_EQ(UprightGridLines(svg({"--stock", "1"})).size(), 0u);
}

TEST(ChartHistory, UnderTwoYearsDatesAndMissingWeeksBreakTheLine) {
  Session s;
  // 60 weeks, all there: dates along the bottom.
  for (int last = 52; last <= 60; ++last) {
    ASSERT_EQ(SaveForArchive(s.dir, WeeksList(last - 51, last)), std::nullopt);
  }
  const std::string pdf = (s.dir / "short.pdf").string();
  ASSERT_EQ(Chart(s, {"--history", "--stock", "2", "-o", pdf}).exitCode, 0);
  const std::string svgPath = (s.dir / "whole.svg").string();
  ASSERT_EQ(Chart(s, {"--history", "--stock", "2", "-o", svgPath}).exitCode, 0);
  const std::string whole = PriceLine(s.ReadFile("whole.svg"));
  ASSERT_FALSE(whole.empty());

  // 52 weeks, then 52 after six missing ones: the archive keeps the gap,
  // and the line breaks there.
  Session gap;
  ASSERT_EQ(SaveForArchive(gap.dir, WeeksList(1, 52)), std::nullopt);
  ASSERT_EQ(SaveForArchive(gap.dir, WeeksList(59, 110)), std::nullopt);
  const std::string gapPath = (gap.dir / "gap.svg").string();
  ASSERT_EQ(Chart(gap, {"--history", "--stock", "2", "-o", gapPath}).exitCode, 0);
  const std::string broken = PriceLine(gap.ReadFile("gap.svg"));
  EXPECT_EQ(Count(broken, "M "), 2 * Count(whole, "M ")) << broken;

  const auto text = PdfText(pdf);
  if (!text) GTEST_SKIP() << "no pdftotext (poppler-utils)";
  EXPECT_NE(text->find("1987-01-02"), std::string::npos) << *text;
  EXPECT_NE(text->find("1988-02-19"), std::string::npos) << *text;  // week 60
}

TEST(ChartHistory, EveryStockAPageAndTheRefusals) {
  Session s;
  SaveThreeYears(s);
  const std::string pdf = (s.dir / "all.pdf").string();
  const auto all = Chart(s, {"--history", "--all", "-o", pdf});
  ASSERT_EQ(all.exitCode, 0) << all.err;
  const std::string bytes = s.ReadFile("all.pdf");
  EXPECT_EQ(Count(bytes, "/Type /Page\n") + Count(bytes, "/Type /Page "), 4) << "pages";

  const std::string db = (s.dir / "tarvex.db").string();
  const auto noWeeks = Chart(s, {"--history", "--stock", "4"});
  EXPECT_EQ(noWeeks.exitCode, 1);
  EXPECT_EQ(noWeeks.err,
            "tarvex: the archive holds no weeks of list 1, stock 4 (NONE); it holds weeks of list "
            "1's stocks 1, 2, 3\n");

  // A list of stocks none of which the archive holds.
  StockList other = WeeksList(1, 10, {"Other-OTHR(N)"});
  for (int p = 1; p <= 10; ++p) other.PriceTable[1][p] = 0;
  ASSERT_EQ(SaveForArchive(s.dir, other, 2), std::nullopt);
  const auto none = Chart(s, {"--history", "--list", "2", "--all", "-o", pdf});
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_EQ(
      none.err,
      "tarvex: the archive holds no weeks of list 2's stocks; it holds 3 stocks of other lists "
      "(tarvex history lists them)\n");

  // No archive, and a file that is no archive.
  std::filesystem::remove(db);
  std::filesystem::remove(db + "-wal");
  std::filesystem::remove(db + "-shm");
  const auto missing = Chart(s, {"--history", "--stock", "1"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.err,
            "tarvex: " + db + ": no archive (a list save or tarvex archive --rebuild makes it)\n");
  s.WriteFile("tarvex.db", "not a database at all, but long enough to be read as one by sqlite");
  const auto notOne = Chart(s, {"--history", "--stock", "1"});
  EXPECT_EQ(notOne.exitCode, 1);
  EXPECT_EQ(notOne.err, "tarvex: " + db + ": not an SQLite database\n");
  EXPECT_EQ(s.ReadFile("tarvex.db"),
            "not a database at all, but long enough to be read as one by sqlite");
}

}  // namespace
}  // namespace tarvex
