/*
 * Turns each byte into a code point and writes that as one to three UTF-8 bytes.
 */
#include "base/utf8_text.h"

namespace tarvex {

std::string Utf8Text(std::string_view cp437, const GlyphTable& glyphOf) {
  std::string out;
  for (const char c : cp437) {
    const auto code = static_cast<std::uint8_t>(c);
    const char32_t u = code >= 32 && code < 127 ? code : glyphOf(code);
    if (u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x800) {
      out += static_cast<char>(0xC0 | (u >> 6));
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      // Three bytes reach up to U+FFFF, the highest glyph this form can carry; U+2550 becomes E2
      // 95 90.
      out += static_cast<char>(0xE0 | (u >> 12));
      out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return out;
}

}  // namespace tarvex
