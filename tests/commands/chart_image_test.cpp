// tarvex chart: the image's size and pixels, the SVG's lines, a PDF page per
// stock with --all.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdio>
#include <string>

#include "base/failure.h"
#include "run/control_transfers.h"
#include "session/list_load_save.h"
#include "store/list_file.h"
#include "support/command_run.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;

// Twelve weekly periods of 2026: a stock at a flat 20, one whose few prices
// give a sell level (34.63), and one without prices.
void WriteChartList(Session& s) {
  // The list is built and written in a second session's folder, and just the bytes of its
  // DATA1.LIS go to s. The stocks, ranks and dates set here therefore never touch the state held
  // by the session under test.
  Session maker;
  StockList& sl = maker.rs->list;
  sl.CurrentList = 1;
  sl.StockCount = 3;
  sl.PeriodCount = 12;
  // The dates run from 261001 to 261012, far below 2^24, so a float holds each of them exactly.
  for (int p = 1; p <= 12; ++p) sl.PeriodDates[p] = static_cast<float>(261000 + p);
  sl.StockNames[1] = "FLAT-FLT(N)";
  sl.StockNames[2] = "THREE-THR(N)";
  sl.StockNames[3] = "NONE";
  sl.EpsRank[1] = 70;
  sl.Timeliness[1] = 3;
  for (int p = 1; p <= 12; ++p) sl.PriceTable[1][p] = 20;
  for (int p = 10; p <= 12; ++p) sl.PriceTable[2][p] = 20;
  // WriteList leaves by throwing ToMainMenu, so the throw is its expected end here. Uncaught, it
  // would leave this helper before the file is copied to s.
  EXPECT_THROW(WriteList(*maker.rs), ToMainMenu);
  s.WriteFile("DATA1.LIS", maker.ReadFile("DATA1.LIS"));
}

// For runs that must print nothing to standard error. A run that ends without an exit status gives
// -1, which cannot pass for the 0 the callers expect.
int Chart(Session& s, std::vector<std::string> args) {
  args.insert(args.begin(), {"-C", s.dir.string(), "chart"});
  const auto r = RunArgs(args, s.dir);
  EXPECT_EQ(r.err, "");
  return r.exitCode.value_or(-1);
}

struct Rgb {
  int r, g, b;
};

// Reads one pixel as a native 32-bit word with red in bits 16 to 23, green in 8 to 15 and blue in
// 0 to 7: 0xFF1A40B3 gives 26, 64, 179. Rows are stride bytes apart, which need not be width * 4.
// Nothing checks x and y, so they must lie within the image.
Rgb Pixel(cairo_surface_t* image, int x, int y) {
  const unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  const auto px = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
  return {static_cast<int>(px >> 16 & 0xFF), static_cast<int>(px >> 8 & 0xFF),
          static_cast<int>(px & 0xFF)};
}

TEST(ChartImage, PngHasTheSizeTheBackgroundAndTheLines) {
  Session s;
  WriteChartList(s);
  const std::string flat = (s.dir / "flat.png").string();
  ASSERT_EQ(Chart(s, {"--stock", "1", "-o", flat}), 0);
  cairo_surface_t* image = cairo_image_surface_create_from_png(flat.c_str());
  ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(image), 800);
  EXPECT_EQ(cairo_image_surface_get_height(image), 500);
  const Rgb corner = Pixel(image, 2, 2);
  // A channel is at most 255, so the sum reaches 765 only when all three are full: white.
  EXPECT_EQ(corner.r + corner.g + corner.b, 3 * 255);
  // Down the middle column: the blue price line, and no red level line.
  int blue = 0, red = 0;
  // The thresholds leave room for smoothed edges. The line's colour, 10%, 25%, 70%, is about 26,
  // 64, 179 and counts as blue; the grid's 88% grey is about 224 in each channel and counts as
  // neither.
  for (int y = 0; y < 500; ++y) {
    const Rgb p = Pixel(image, 400, y);
    if (p.b > 120 && p.r < 90) ++blue;
    if (p.r > 150 && p.g < 80 && p.b < 80) ++red;
  }
  EXPECT_GE(blue, 1);
  EXPECT_EQ(red, 0);
  cairo_surface_destroy(image);

  const std::string three = (s.dir / "three.png").string();
  ASSERT_EQ(Chart(s, {"--stock", "2", "-o", three}), 0);
  image = cairo_image_surface_create_from_png(three.c_str());
  ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
  // The dashed sell level crosses the chart somewhere along a row.
  bool redLine = false;
  // More than 300 of the 680 columns from 70 to 749 must be red in a single row. That allows for
  // the gaps between dashes, yet a few red pixels elsewhere do not pass. The search stops at the
  // first such row.
  for (int y = 0; y < 500 && !redLine; ++y) {
    int reds = 0;
    for (int x = 70; x < 750; ++x) {
      const Rgb p = Pixel(image, x, y);
      if (p.r > 150 && p.g < 80 && p.b < 80) ++reds;
    }
    redLine = reds > 300;
  }
  EXPECT_TRUE(redLine);
  cairo_surface_destroy(image);
}

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(ChartImage, SvgHoldsThePriceLineAndTheLevelWhereThereIsOne) {
  Session s;
  WriteChartList(s);
  ASSERT_EQ(Chart(s, {"--stock", "1", "-o", (s.dir / "flat.svg").string()}), 0);
  // The upper-case ending must select SVG as well, since the strokes are searched for in this file
  // below.
  ASSERT_EQ(Chart(s, {"--stock", "2", "-o", (s.dir / "three.SVG").string()}), 0);
  const std::string flat = s.ReadFile("flat.svg");
  const std::string three = s.ReadFile("three.SVG");
  EXPECT_NE(flat.find("width=\"800pt\" height=\"500pt\""), std::string::npos);
  EXPECT_EQ(Count(flat, "stroke:rgb(10%,25%,70%)"), 1);  // the price line
  EXPECT_EQ(Count(flat, "stroke:rgb(80%,0%,0%)"), 0);
  EXPECT_EQ(Count(three, "stroke:rgb(80%,0%,0%)"), 1);  // the sell level
  // Seven grid lines and the date ticks.
  EXPECT_GE(Count(flat, "stroke:rgb(88%,88%,88%)"), 3);
}

TEST(ChartImage, AllStocksAPdfPageEachAndTheRefusals) {
  Session s;
  WriteChartList(s);
  const std::string pdf = (s.dir / "all.pdf").string();
  ASSERT_EQ(Chart(s, {"--all", "-o", pdf}), 0);
  const std::string bytes = s.ReadFile("all.pdf");
  EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
  // One page object per stock.
  EXPECT_EQ(Count(bytes, "/Type /Page\n") + Count(bytes, "/Type /Page "), 3) << "pages";

  // Calls RunArgs directly because Chart expects an empty standard error, and here the message is
  // what is tested.
  const auto r = RunArgs({"-C", s.dir.string(), "chart", "--stock", "4"}, s.dir);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err, "tarvex: --stock: 4 is no stock of list 1; its stocks are 1 to 3\n");
}

}  // namespace
}  // namespace tarvex
