/*
 * Checks the code page 437 conversions in both directions, and the plain ASCII substitutes.
 * Cp437ToUnicode gives control codes a glyph too, while UnicodeToCp437 returns a code only for
 * characters that count as typed text. The loops therefore differ in range: from 1 for properties
 * of the glyphs, from 32 for round trips.
 */
#include "terminal/cp437.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <set>
#include <string>

namespace tarvex {
namespace {

TEST(Cp437, KnownCharacters) {
  const std::pair<int, char32_t> cases[] = {
      {0, U' '},        {1, U'\u263A'},   {7, U'\u2022'},   {8, U'\u25D8'},   {13, U'\u266A'},
      {31, U'\u25BC'},  {32, U' '},       {65, U'A'},       {126, U'~'},      {127, U'\u2302'},
      {128, U'\u00C7'}, {130, U'\u00E9'}, {155, U'\u00A2'}, {158, U'\u20A7'}, {171, U'\u00BD'},
      {176, U'\u2591'}, {177, U'\u2592'}, {178, U'\u2593'}, {179, U'\u2502'}, {180, U'\u2524'},
      {183, U'\u2556'}, {186, U'\u2551'}, {187, U'\u2557'}, {188, U'\u255D'}, {189, U'\u255C'},
      {190, U'\u255B'}, {191, U'\u2510'}, {192, U'\u2514'}, {196, U'\u2500'}, {200, U'\u255A'},
      {201, U'\u2554'}, {205, U'\u2550'}, {211, U'\u2559'}, {212, U'\u2558'}, {213, U'\u2552'},
      {214, U'\u2553'}, {217, U'\u2518'}, {218, U'\u250C'}, {219, U'\u2588'}, {220, U'\u2584'},
      {221, U'\u258C'}, {222, U'\u2590'}, {223, U'\u2580'}, {224, U'\u03B1'}, {225, U'\u00DF'},
      {227, U'\u03C0'}, {236, U'\u221E'}, {241, U'\u00B1'}, {248, U'\u00B0'}, {251, U'\u221A'},
      {254, U'\u25A0'}, {255, U'\u00A0'},
  };
  for (const auto& [code, unicode] : cases) {
    EXPECT_EQ(static_cast<std::uint32_t>(Cp437ToUnicode(static_cast<std::uint8_t>(code))),
              static_cast<std::uint32_t>(unicode))
        << "code " << code;
  }
}

TEST(Cp437, EveryTextCodeRoundTrips) {
  for (int code = 32; code < 256; ++code) {
    // 127 has a glyph, U+2302, but typing that glyph gives no code, so it cannot make the round
    // trip.
    if (code == 127) continue;
    const auto c = static_cast<std::uint8_t>(code);
    const auto back = UnicodeToCp437(Cp437ToUnicode(c));
    // ASSERT leaves the test here, because the next line dereferences the optional.
    ASSERT_TRUE(back.has_value()) << "code " << code;
    EXPECT_EQ(*back, c) << "code " << code;
  }
}

TEST(Cp437, GlyphsAreDistinct) {
  // A slip in the table would show two codes alike; only 0 and 32 are both blank.
  std::set<char32_t> seen;
  for (int code = 1; code < 256; ++code) {
    // insert() reports false for a glyph already in the set. Code 255 passes beside 32 because
    // U+00A0 is a different character from U+0020.
    EXPECT_TRUE(seen.insert(Cp437ToUnicode(static_cast<std::uint8_t>(code))).second)
        << "code " << code;
  }
}

TEST(Cp437, TypedCharactersWithoutATextCode) {
  const char32_t none[] = {
      0,         U'\t',     U'\r',     0x1b,      0x7f,  // controls are keys, not text
      U'\u263A', U'\u266A', U'\u2302',                   // control glyphs
      U'\u20AC', U'\u00F8', U'\u0100', U'\u4E2D', U'\U0001F600', 0x10FFFF,
  };
  for (char32_t ch : none) {
    EXPECT_FALSE(UnicodeToCp437(ch).has_value()) << static_cast<std::uint32_t>(ch);
  }
}

TEST(Cp437, LookAlikeLettersType) {
  // These map one way only: code 225 is shown as U+00DF, yet both that character and beta type as
  // 225.
  EXPECT_EQ(UnicodeToCp437(U'\u03B2'), 225);  // beta as sharp s
  EXPECT_EQ(UnicodeToCp437(U'\u03BC'), 230);  // mu as micro
  EXPECT_EQ(UnicodeToCp437(U'\u2126'), 234);  // ohm as omega
}

TEST(Cp437, AsciiFallback) {
  // Single and double lines fold together (179 and 186 both give '|'), corners and crossings give
  // '+', shades and blocks give '#', and an accented letter such as 130 gives '?'.
  const std::pair<int, char> cases[] = {
      {0, ' '},   {7, ' '},   {'A', 'A'}, {'~', '~'}, {127, ' '}, {130, '?'},
      {179, '|'}, {186, '|'}, {196, '-'}, {205, '-'}, {201, '+'}, {187, '+'},
      {218, '+'}, {197, '+'}, {219, '#'}, {221, '#'}, {176, '#'}, {255, ' '},
  };
  for (const auto& [code, ch] : cases) {
    EXPECT_EQ(AsciiFallback(static_cast<std::uint8_t>(code)), ch) << "code " << code;
  }
}

TEST(Cp437, EveryGlyphIsOneColumnWide) {
  // A glyph two columns wide (or of no width) would shift the rest of a row.
  const std::string saved = std::setlocale(LC_CTYPE, nullptr);
  // wcwidth() answers by the LC_CTYPE locale, so the test needs a UTF-8 one. A failed setlocale()
  // changes nothing, so skipping leaves nothing to restore.
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale";
  for (int code = 1; code < 256; ++code) {
    const auto glyph = static_cast<wchar_t>(Cp437ToUnicode(static_cast<std::uint8_t>(code)));
    EXPECT_EQ(wcwidth(glyph), 1) << "code " << code;
  }
  // The locale belongs to the whole process, so tests that run later would inherit the change.
  std::setlocale(LC_CTYPE, saved.c_str());
}

}  // namespace
}  // namespace tarvex
