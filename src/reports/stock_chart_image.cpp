/*
 * Draws price charts with Cairo and stores them as PNG, SVG or PDF. WriteChartImage makes the
 * surface for the kind and has DrawChart paint each page: title, scale, grid, axis labels, frame,
 * levels and last the price line, so that later strokes lie on top. The scale is settled before
 * the first price is turned into a height. CairoOutput carries Cairo's bytes to the OutputFile,
 * which is committed after the surface is finished and gone.
 */
#include "reports/stock_chart_image.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <memory>

#include "base/failure.h"
#include "devices/cairo_output.h"
#include "devices/output_file.h"
#include "store/list_csv.h"

namespace tarvex {

namespace {

// Margins around the plot, which leave it 685 by 395 of the 800 by 500 chart. The left one holds
// the price labels, the bottom one the dates or years.
constexpr double kLeft = 70;
constexpr double kRight = 45;
constexpr double kTop = 45;
constexpr double kBottom = 60;
constexpr const char* kFont = "DejaVu Sans";

struct SurfaceDone {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDone {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};

// A step of 1, 2 or 5 times a power of ten that gives about `ticks` ticks.
double NiceStep(double span, int ticks) {
  // The span must be above zero, or the logarithm has no finite value. A span of 13 over 6 ticks
  // gives raw 2.17 and power 1; 2 is too small, so the step is 5.
  const double raw = span / ticks;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (const double m : {1.0, 2.0, 5.0}) {
    if (raw <= m * power) return m * power;
  }
  // Reached when raw lies above 5 times the power: 7 gives 10.
  return 10 * power;
}

void Text(cairo_t* cr, double x, double y, const std::string& text, double alignX) {
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  cairo_move_to(cr, x - e.x_advance * alignX, y);
  cairo_show_text(cr, text.c_str());
}

std::string Price(double p) { return CentsText(p); }

// Days since 1970-01-01 of a calendar day YYYYMMDD.
long DayNumber(std::int32_t day) {
  using namespace std::chrono;
  // 20240315 splits into 2024, 3 and 15.
  const year_month_day ymd{year{day / 10000}, month{static_cast<unsigned>(day / 100 % 100)},
                           std::chrono::day{static_cast<unsigned>(day % 100)}};
  return sys_days{ymd}.time_since_epoch().count();
}

double TextWidth(cairo_t* cr, const std::string& text) {
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  return e.x_advance;
}

// Years along the bottom of a chart over time, from day `first` to `last`
// (day numbers) of years y0..y1: a tick and a faint line at each New Year's
// Day within the span; each year's label centred on its part of the span
// where it fits, or, over more than twelve years, every 2nd, 5th, 10th ...
// year's label at its tick.
template <typename XOfDay>
void DrawYears(cairo_t* cr, XOfDay xOfDay, int y0, int y1, long first, long last, double top,
               double bottom) {
  const int years = y1 - y0 + 1;
  int every = 1;
  // Takes the first step whose whole quotient is at most twelve: 30 years give 5, since 30 / 2 is
  // 15 and 30 / 5 is 6. If none fits, 100 stays.
  for (const int step : {1, 2, 5, 10, 20, 50, 100}) {
    every = step;
    if (years / step <= 12) break;
  }
  cairo_set_line_width(cr, 1);
  // Starts after y0, whose New Year's Day cannot lie after the first day of the chart.
  for (int y = y0 + 1; y <= y1; ++y) {
    const long newYear = DayNumber(y * 10000 + 101);
    if (newYear <= first || newYear > last) continue;
    const double x = xOfDay(newYear);
    cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
    cairo_move_to(cr, x, top);
    cairo_line_to(cr, x, bottom);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_move_to(cr, x, bottom);
    cairo_line_to(cr, x, bottom + (y % every == 0 ? 8 : 5));
    cairo_stroke(cr);
    if (every > 1 && y % every == 0) Text(cr, x, bottom + 20, std::to_string(y), 0.5);
  }
  if (every > 1) return;
  for (int y = y0; y <= y1; ++y) {
    // A year that is only partly in the chart is cut to its visible part, so its label is centred
    // there and not outside the plot.
    const double from = xOfDay(std::max(first, DayNumber(y * 10000 + 101)));
    const double to = xOfDay(std::min(last, DayNumber((y + 1) * 10000 + 101)));
    const std::string label = std::to_string(y);
    // A short first or last year goes without a label rather than run into its neighbour.
    if (to - from < TextWidth(cr, label) + 4) continue;
    cairo_set_source_rgb(cr, 0, 0, 0);
    Text(cr, (from + to) / 2, bottom + 20, label, 0.5);
  }
}

void DrawChart(cairo_t* cr, const StockChart& c) {
  const double w = kChartWidth - kLeft - kRight;
  const double h = kChartHeight - kTop - kBottom;
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 16);
  cairo_set_source_rgb(cr, 0, 0, 0);
  Text(cr, kChartWidth / 2.0, 28, c.title, 0.5);
  cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 11);

  // The scale spans the prices and the levels.
  double lo = 0, hi = 0;
  bool any = false;
  auto take = [&](double v) {
    lo = any ? std::min(lo, v) : v;
    hi = any ? std::max(hi, v) : v;
    any = true;
  };
  for (const double p : c.prices) {
    // A price of 0 means none and must not pull the scale down to zero.
    if (p != 0) take(p);
  }
  if (c.buyLevel) take(*c.buyLevel);
  if (c.sellLevel) take(*c.sellLevel);
  if (!any) {
    Text(cr, kChartWidth / 2.0, kChartHeight / 2.0, "NO PRICES", 0.5);
    return;
  }
  // Equal prices would leave no span to divide by, in NiceStep and in yOf. A single price of 10
  // gets the scale 9 to 11.
  if (hi - lo < 0.01) {
    lo -= 1;
    hi += 1;
  }
  const double step = NiceStep(hi - lo, 6);
  // Both ends move out to whole steps so that grid lines fall on them: 12.3 to 25.1 has step 5 and
  // becomes 10 to 30.
  lo = std::floor(lo / step) * step;
  hi = std::ceil(hi / step) * step;
  // Cairo's y grows downwards, so `hi` maps to the top edge and `lo` to the bottom one.
  auto yOf = [&](double v) { return kTop + h - (v - lo) / (hi - lo) * h; };
  const std::size_t n = c.prices.size();
  // A chart over time places its prices by their days.
  const bool overTime = n > 0 && c.days.size() == n;
  const long firstDay = overTime ? DayNumber(c.days.front()) : 0;
  const long lastDay = overTime ? DayNumber(c.days.back()) : 0;
  // With a single day there is no span to divide by, and the point goes to the middle.
  auto xOfDay = [&](long day) {
    return lastDay <= firstDay ? kLeft + w / 2
                               : kLeft + w * static_cast<double>(day - firstDay) /
                                             static_cast<double>(lastDay - firstDay);
  };
  auto xOf = [&](std::size_t i) {
    if (overTime) return xOfDay(DayNumber(c.days[i]));
    return n <= 1 ? kLeft + w / 2 : kLeft + w * static_cast<double>(i) / static_cast<double>(n - 1);
  };

  // Grid and price scale.
  cairo_set_line_width(cr, 1);
  // The half step of slack keeps the top line when the repeated additions end slightly above `hi`.
  for (double v = lo; v <= hi + step / 2; v += step) {
    cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
    cairo_move_to(cr, kLeft, yOf(v));
    cairo_line_to(cr, kLeft + w, yOf(v));
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    Text(cr, kLeft - 6, yOf(v) + 4, Price(v), 1);
  }
  // Years over a long span; else dates: about eight labels, the first and
  // the last among them.
  const bool years = overTime && lastDay - firstDay >= kYearAxisDays;
  if (years) {
    DrawYears(cr, xOfDay, c.days.front() / 10000, c.days.back() / 10000, firstDay, lastDay, kTop,
              kTop + h);
  }
  // Rounded up: 52 periods give every 7th. Period 49 is then dropped as too close to the last one,
  // 51, which leaves eight labels.
  const std::size_t every = std::max<std::size_t>(1, (n + 7) / 8);
  for (std::size_t i = 0; i < n && !years; ++i) {
    if (i % every != 0 && i != n - 1) continue;
    if (i != n - 1 && n - 1 - i < every) continue;
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_move_to(cr, xOf(i), kTop + h);
    cairo_line_to(cr, xOf(i), kTop + h + 5);
    cairo_stroke(cr);
    Text(cr, xOf(i), kTop + h + 20, c.dates[i], 0.5);
  }
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_rectangle(cr, kLeft, kTop, w, h);
  cairo_stroke(cr);

  // Levels.
  auto level = [&](double v, double r, double g, double b, const std::string& label) {
    const double dash[] = {6, 4};
    cairo_set_source_rgb(cr, r, g, b);
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, kLeft, yOf(v));
    cairo_line_to(cr, kLeft + w, yOf(v));
    cairo_stroke(cr);
    // Back to a solid line, or the price line would be dashed too.
    cairo_set_dash(cr, nullptr, 0, 0);
    Text(cr, kLeft + w - 4, yOf(v) - 4, label + " " + Price(v), 1);
  };
  if (c.buyLevel) level(*c.buyLevel, 0.0, 0.55, 0.0, "BUY");
  if (c.sellLevel) level(*c.sellLevel, 0.8, 0.0, 0.0, "SELL");

  // The price line, broken where a period has no price (or, over time,
  // where weeks are missing).
  cairo_set_source_rgb(cr, 0.1, 0.25, 0.7);
  cairo_set_line_width(cr, 2);
  // True while the next point can be joined to the one before it.
  bool drawing = false;
  for (std::size_t i = 0; i < n; ++i) {
    if (c.prices[i] == 0) {
      drawing = false;
      continue;
    }
    // Compares neighbouring entries: 35 days apart are still joined, 36 are not.
    if (overTime && i > 0 && DayNumber(c.days[i]) - DayNumber(c.days[i - 1]) > kLongestGapDays) {
      drawing = false;
    }
    if (drawing) {
      cairo_line_to(cr, xOf(i), yOf(c.prices[i]));
    } else {
      cairo_new_sub_path(cr);
      cairo_move_to(cr, xOf(i), yOf(c.prices[i]));
      // A lone point still shows.
      cairo_arc(cr, xOf(i), yOf(c.prices[i]), 1.5, 0, 2 * M_PI);
      // The arc leaves the pen on the circle's edge; this puts it back on the price, where the
      // next line must start.
      cairo_move_to(cr, xOf(i), yOf(c.prices[i]));
      drawing = true;
    }
  }
  cairo_stroke(cr);
}

}  // namespace

std::optional<ImageKind> ImageKindOf(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  // The character goes through unsigned char because tolower is undefined for negative values.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  if (ext == ".png") return ImageKind::Png;
  if (ext == ".svg") return ImageKind::Svg;
  if (ext == ".pdf") return ImageKind::Pdf;
  return std::nullopt;
}

void WriteChartImage(const std::vector<StockChart>& charts, const std::filesystem::path& path,
                     ImageKind kind) {
  if (charts.empty()) throw RunFailure("no chart to draw");
  OutputFile out(path);
  // Declared outside the block below because the surface writes to it until it is destroyed.
  CairoOutput sink(out);
  {
    std::unique_ptr<cairo_surface_t, SurfaceDone> surface;
    switch (kind) {
      case ImageKind::Png:
        surface.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kChartWidth, kChartHeight));
        break;
      case ImageKind::Svg:
        surface.reset(cairo_svg_surface_create_for_stream(CairoOutput::Write, &sink, kChartWidth,
                                                          kChartHeight));
        break;
      case ImageKind::Pdf:
        surface.reset(cairo_pdf_surface_create_for_stream(CairoOutput::Write, &sink, kChartWidth,
                                                          kChartHeight));
        break;
    }
    sink.Check(cairo_surface_status(surface.get()));
    {
      // The inner block ends the drawing context before the surface is finished.
      std::unique_ptr<cairo_t, ContextDone> cr(cairo_create(surface.get()));
      for (const auto& chart : charts) {
        DrawChart(cr.get(), chart);
        cairo_show_page(cr.get());
        if (kind != ImageKind::Pdf) break;
      }
    }
    // A PNG is drawn in memory and written here in one go, while the SVG and PDF surfaces write to
    // the sink themselves.
    if (kind == ImageKind::Png) {
      cairo_surface_flush(surface.get());
      sink.Check(cairo_surface_write_to_png_stream(surface.get(), CairoOutput::Write, &sink));
    }
    // Finishing makes an SVG or PDF surface write what it still holds, so the status is checked
    // once more after it.
    cairo_surface_finish(surface.get());
    sink.Check(cairo_surface_status(surface.get()));
  }
  out.Commit();
}

}  // namespace tarvex
