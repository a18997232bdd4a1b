// Pages of printer text as a PDF: US letter, 66 lines and 80 columns a
// page in a fixed-width font; a page with wider lines (up to the 132 of a
// wide carriage) gets a smaller font, so that no line wraps. Pages are
// drawn as they come, so that a long spool is never held whole.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>

#include "base/utf8_text.h"
#include "devices/spool_pages.h"

namespace tarvex {

// Gives the pages one at a time; nothing after the last.
using SpoolPageSource = std::function<std::optional<SpoolPage>()>;

// Writes the pages `next` gives to `path` ("-" is standard output) as an
// OutputFile and returns how many there were: a file that cannot be written
// throws FileFailure with the system's reason and an old file stays as it
// was (so does what `next` throws).
std::size_t WritePagesPdf(const SpoolPageSource& next, const std::filesystem::path& path,
                          const GlyphTable& glyphOf);

}  // namespace tarvex
