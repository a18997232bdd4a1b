// Pages of printer text as a PDF: US letter, 66 lines and 80 columns a
// page in a fixed-width font; a page with wider lines gets a smaller font,
// so that no line wraps.
#pragma once

#include <filesystem>
#include <vector>

#include "base/utf8_text.h"
#include "devices/spool_pages.h"

namespace tarvex {

// Writes `pages` to `path` ("-" is standard output) as an OutputFile: a
// file that cannot be written throws FileFailure with the system's reason
// and an old file stays as it was.
void WritePagesPdf(const std::vector<SpoolPage>& pages, const std::filesystem::path& path,
                   const GlyphTable& glyphOf);

}  // namespace tarvex
