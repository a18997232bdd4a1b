// Code page 437 and Unicode: the screen's characters as the terminal shows
// them, and typed characters back to the code page.
#pragma once

#include <cstdint>
#include <optional>

namespace tarvex {

// The Unicode character shown for a CP437 code. Code 0 is a blank; codes
// 1..31 and 127 are the PC's glyphs for them (smileys, card suits, arrows,
// the house), 255 is the no-break space.
char32_t Cp437ToUnicode(std::uint8_t code);

// The CP437 code of a typed character, for the characters a user can type
// as text: 32..126 and 128..255 (and a few look-alike letters such as
// Greek beta for 225). Control glyphs do not map back, since their codes
// are control keys (8 is BACKSPACE, 13 is ENTER). No code: std::nullopt.
std::optional<std::uint8_t> UnicodeToCp437(char32_t ch);

// A plain ASCII stand-in for a code, for a terminal that cannot show the
// Unicode form: lines for the box-drawing characters, '#' for blocks,
// '?' for the rest above 127, a blank for the controls.
char AsciiFallback(std::uint8_t code);

}  // namespace tarvex
