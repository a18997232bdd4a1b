// CP437 bytes as UTF-8 text, for what leaves the program as Unicode (CSV
// files, PDF pages). The glyph table is handed in by the caller.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tarvex {

using GlyphTable = std::function<char32_t(std::uint8_t code)>;

// Printable ASCII stays as it is; every other byte is the glyph's UTF-8 form.
std::string Utf8Text(std::string_view cp437, const GlyphTable& glyphOf);

}  // namespace tarvex
