/*
 * Draws pages from a callback into a PDF that cairo streams through a CairoOutput into an
 * OutputFile. Each page is fetched, drawn and shown before the next is asked for. The surface is
 * finished and its status checked before the commit, so an exception on the way leaves the commit
 * undone.
 */
#include "devices/spool_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <memory>

#include "base/failure.h"
#include "devices/cairo_output.h"
#include "devices/output_file.h"

namespace tarvex {

namespace {

// US letter in points; a line printer's 6 lines an inch fill the 11 inches.
constexpr double kPageWidth = 612;
constexpr double kPageHeight = 792;
constexpr double kMarginX = 18;
constexpr double kMarginY = 18;
constexpr const char* kFontFamily = "DejaVu Sans Mono";

struct SurfaceDone {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDone {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};

void DrawPage(cairo_t* cr, const SpoolPage& page, const GlyphTable& glyphOf) {
  // Starting from 80 keeps a page of short lines at the normal size; only longer lines shrink the
  // font.
  std::size_t columns = kColumnsPerPage;
  for (const auto& line : page) columns = std::max(columns, line.size());
  // (792 - 36) / 66 gives about 11.45 points a line.
  const double lineHeight = (kPageHeight - 2 * kMarginY) / kLinesPerPage;
  // The font's advance at size 1 gives the size at which the columns fit.
  cairo_set_font_size(cr, 1);
  cairo_text_extents_t m;
  cairo_text_extents(cr, "M", &m);
  // The fallback also keeps the division below from dividing by zero.
  const double advance = m.x_advance > 0 ? m.x_advance : 0.6;
  // The smaller of the height and width limits wins. With an advance of 0.6, 80 columns give 576 /
  // 48 = 12 points, just under the height limit of about 12.03, and 132 columns give about 7.27.
  const double size =
      std::min(lineHeight * 1.05, (kPageWidth - 2 * kMarginX) / (advance * columns));
  cairo_set_font_size(cr, size);
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  for (std::size_t i = 0; i < page.size(); ++i) {
    if (page[i].empty()) continue;
    // Cairo places text by its baseline, so the ascent is added to put the top of the line at its
    // slot.
    cairo_move_to(cr, kMarginX, kMarginY + lineHeight * static_cast<double>(i) + fe.ascent);
    cairo_show_text(cr, Utf8Text(page[i], glyphOf).c_str());
  }
}

}  // namespace

std::size_t WritePagesPdf(const SpoolPageSource& next, const std::filesystem::path& path,
                          const GlyphTable& glyphOf) {
  OutputFile out(path);
  CairoOutput sink(out);
  std::size_t pages = 0;
  {
    // The surface may still write to the sink while it is being destroyed, so it lives in a block
    // that ends before the sink does, also when next throws.
    std::unique_ptr<cairo_surface_t, SurfaceDone> surface(
        cairo_pdf_surface_create_for_stream(CairoOutput::Write, &sink, kPageWidth, kPageHeight));
    std::unique_ptr<cairo_t, ContextDone> cr(cairo_create(surface.get()));
    cairo_select_font_face(cr.get(), kFontFamily, CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_source_rgb(cr.get(), 0, 0, 0);
    while (const auto page = next()) {
      DrawPage(cr.get(), *page, glyphOf);
      cairo_show_page(cr.get());
      ++pages;
    }
    cr.reset();
    // Finishing writes out the rest of the PDF, so the status is read only afterwards.
    cairo_surface_finish(surface.get());
    sink.Check(cairo_surface_status(surface.get()));
  }
  out.Commit();
  return pages;
}

}  // namespace tarvex
