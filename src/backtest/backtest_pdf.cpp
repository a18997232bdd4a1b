/*
 * Draws the backtest with cairo and streams the PDF into an output file. The constructor ties the
 * surface to the file through the sink, AddStock draws and ends one page with two panels over the
 * same weeks, and Finish sets the report text, closes the surface and commits the file. AddStock
 * calls therefore come before the single Finish, which leaves nothing to draw on.
 */
#include "backtest/backtest_pdf.h"

#include <cairo-pdf.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "backtest/backtest_report.h"

namespace tarvex {

namespace {

// US letter, in points.
constexpr double kPageWidth = 612;
constexpr double kPageHeight = 792;
constexpr double kMargin = 54;
constexpr int kLinesPerPage = 66;

// Cairo's y grows downwards, so top is the smaller number.
struct Panel {
  double top, bottom;
};

std::string Number(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", x);
  return text;
}

// A panel's scale: lines and marks of values between lo and hi.
struct Scale {
  double lo, hi;
  Panel panel;
  std::size_t count;
  double X(std::size_t i) const {
    // The 40 points left of the frame hold the value labels, so the plot runs from x = 94 to 558.
    // A single week sits at 94, avoiding a division by 0.
    const double w = kPageWidth - 2 * kMargin - 40;
    return kMargin + 40 + (count > 1 ? w * static_cast<double>(i) / (count - 1) : 0);
  }
  double Y(double v) const {
    // A flat series has no span; 1 stands in and the line lies on the panel's bottom. With lo 10,
    // hi 20 and a panel from 94 to 400, the value 15 comes to 400 - 0.5 * 306 = 247.
    const double span = hi > lo ? hi - lo : 1;
    return panel.bottom - (v - lo) / span * (panel.bottom - panel.top);
  }
};

// alignX is the share of the text's width left of x: 0 starts the text there, 1 ends it there. y
// is the baseline.
void Label(cairo_t* cr, double x, double y, const std::string& text, double alignX = 0) {
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  cairo_move_to(cr, x - e.x_advance * alignX, y);
  cairo_show_text(cr, text.c_str());
}

// Leaves black and font size 8 set, so callers choose their own size and colour afterwards.
void Frame(cairo_t* cr, const Scale& s) {
  cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
  cairo_set_line_width(cr, 0.5);
  cairo_rectangle(cr, s.X(0), s.panel.top, s.X(s.count - 1) - s.X(0), s.panel.bottom - s.panel.top);
  cairo_stroke(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_font_size(cr, 8);
  Label(cr, s.X(0) - 4, s.panel.top + 8, Number(s.hi), 1);
  Label(cr, s.X(0) - 4, s.panel.bottom, Number(s.lo), 1);
}

// Strokes in the colour and width that the caller has set.
template <typename ValueAt>
void Line(cairo_t* cr, const Scale& s, ValueAt value) {
  for (std::size_t i = 0; i < s.count; ++i) {
    if (i == 0) {
      cairo_move_to(cr, s.X(i), s.Y(value(i)));
    } else {
      cairo_line_to(cr, s.X(i), s.Y(value(i)));
    }
  }
  cairo_stroke(cr);
}

// A triangle at (x, y): pointing up (a BUY) or down (a SELL).
void Marker(cairo_t* cr, double x, double y, bool up) {
  // As y grows downwards, a BUY's triangle hangs below its close, tip 3 points away and base 10,
  // and a SELL's stands above it; neither covers the line.
  const double d = up ? 1 : -1;
  cairo_move_to(cr, x, y + 3 * d);
  cairo_line_to(cr, x - 4, y + 10 * d);
  cairo_line_to(cr, x + 4, y + 10 * d);
  cairo_close_path(cr);
  cairo_fill(cr);
}

}  // namespace

BacktestPdf::BacktestPdf(const std::filesystem::path& path) : out_(path), sink_(out_) {
  surface_ =
      cairo_pdf_surface_create_for_stream(CairoOutput::Write, &sink_, kPageWidth, kPageHeight);
  cr_ = cairo_create(surface_);
}

BacktestPdf::~BacktestPdf() {
  // Both are null after Finish. Otherwise destroying the surface can still write through the sink,
  // which works because the members outlive this body.
  if (cr_) cairo_destroy(cr_);
  if (surface_) cairo_surface_destroy(surface_);
}

// Needs at least one week, and value and hold as long as weeks, since one index runs through all
// three.
void BacktestPdf::AddStock(const StockBacktest& stock) {
  cairo_t* cr = cr_;
  const BacktestFigures& f = stock.figures;
  const std::size_t n = stock.weeks.size();
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 14);
  cairo_set_source_rgb(cr, 0, 0, 0);
  Label(cr, kMargin, kMargin, f.ticker + "  " + IsoDay(f.firstWeek) + " to " + IsoDay(f.lastWeek));
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);

  // The weekly closes, BUY and SELL marked at their weeks.
  double lo = stock.weeks[0].close, hi = lo;
  for (const TestedWeek& w : stock.weeks) {
    lo = std::min<double>(lo, w.close);
    hi = std::max<double>(hi, w.close);
  }
  const Scale closes{lo, hi, {kMargin + 40, 400}, n};
  Frame(cr, closes);
  cairo_set_font_size(cr, 9);
  Label(cr, closes.X(0), closes.panel.top - 6, "Weekly closes; BUY (green) and SELL (red) marked");
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 1);
  Line(cr, closes, [&](std::size_t i) { return stock.weeks[i].close; });
  for (std::size_t i = 0; i < n; ++i) {
    const TestedWeek& w = stock.weeks[i];
    // CONS A BUY and CONS A SELL get no marker, though they move the position too.
    if (w.action != "BUY" && w.action != "SELL") continue;
    const bool buy = w.action == "BUY";
    if (buy) {
      cairo_set_source_rgb(cr, 0, 0.6, 0);
    } else {
      cairo_set_source_rgb(cr, 0.8, 0, 0);
    }
    Marker(cr, closes.X(i), closes.Y(w.close), buy);
  }

  // The rule's value beside buy-and-hold's, both from 1.
  lo = 1, hi = 1;
  // Both curves share one scale that always includes 1, so their heights compare directly.
  for (std::size_t i = 0; i < n; ++i) {
    for (double v : {stock.value[i].second, stock.hold[i].second}) {
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  }
  const Scale values{lo, hi, {460, kPageHeight - kMargin - 20}, n};
  Frame(cr, values);
  cairo_set_font_size(cr, 9);
  cairo_set_source_rgb(cr, 0, 0, 0);
  Label(cr, values.X(0), values.panel.top - 6,
        "Value of 1: the rule (blue) " + Number(stock.value.back().second) +
            ", buy-and-hold (grey) " + Number(stock.hold.back().second));
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
  // Buy-and-hold goes first so that the rule's line lies on top where they meet.
  Line(cr, values, [&](std::size_t i) { return stock.hold[i].second; });
  cairo_set_source_rgb(cr, 0, 0.2, 0.8);
  Line(cr, values, [&](std::size_t i) { return stock.value[i].second; });
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_font_size(cr, 8);
  Label(cr, values.X(0), values.panel.bottom + 12, IsoDay(f.firstWeek));
  Label(cr, values.X(n - 1), values.panel.bottom + 12, IsoDay(f.lastWeek), 1);
  cairo_show_page(cr);
}

void BacktestPdf::Finish(const std::string& reportText) {
  cairo_t* cr = cr_;
  std::istringstream in(reportText);
  std::string line;
  int row = 0;
  // 684 points for 66 lines, about 10.4 each; the last baseline falls exactly on the bottom
  // margin.
  const double lineHeight = (kPageHeight - 2 * kMargin) / kLinesPerPage;
  cairo_select_font_face(cr, "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 7.5);
  cairo_set_source_rgb(cr, 0, 0, 0);
  while (std::getline(in, line)) {
    // Tested before drawing, so 66 lines fill one page and only a 67th opens another.
    if (row == kLinesPerPage) {
      cairo_show_page(cr);
      cairo_select_font_face(cr, "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL,
                             CAIRO_FONT_WEIGHT_NORMAL);
      cairo_set_font_size(cr, 7.5);
      cairo_set_source_rgb(cr, 0, 0, 0);
      row = 0;
    }
    cairo_move_to(cr, kMargin, kMargin + lineHeight * (row + 1));
    cairo_show_text(cr, line.c_str());
    ++row;
  }
  cairo_show_page(cr);
  cairo_destroy(cr_);
  // Cleared at once, as is surface_ below, so the destructor does not free them again if Check or
  // Commit throws.
  cr_ = nullptr;
  cairo_surface_finish(surface_);
  // Finishing writes the rest of the PDF, so the status is read after it, and before the surface
  // is given up.
  const cairo_status_t status = cairo_surface_status(surface_);
  cairo_surface_destroy(surface_);
  surface_ = nullptr;
  // Comes before Commit, so a failed drawing is not put in place as a finished file.
  sink_.Check(status);
  out_.Commit();
}

}  // namespace tarvex
