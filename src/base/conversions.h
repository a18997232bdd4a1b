// Number and text conversions of the console: the plain form of numbers,
// digit patterns, text to number, rounding and the 1-based text operations.
// Pure functions: no console, no state.
#pragma once

#include <string>
#include <string_view>

namespace tarvex {

// Plain form of a number as PrintNumber writes it: a minus sign or a blank,
// the value rounded to 7 significant digits (binary32 value), and one blank.
std::string PlainNumber(double x);

// The plain form without the trailing blank (" 12", "-3", " .5").
std::string NumberToText(double x);

// x laid out by a digit pattern such as "###.##" or "###.##,".
std::string FormatPattern(std::string_view pattern, double x);

// A price in the fixed field of a digit pattern: as FormatPattern while the
// price with its decimals fits the field ("###.##": 999.99 and below);
// otherwise the price rounded to a whole number (ties away from zero),
// right-aligned in the field's positions, point and decimals included
// ("###.##": 4766.18 gives "  4766"), never an overflow mark. A whole
// number wider than the field (1000000 in six positions) is given as it
// stands, longer than the pattern.
std::string FormatPrice(std::string_view pattern, double x);

// Reads a number from text: leading blanks skipped, inner blanks ignored,
// optional sign, digits with one point, exponent E or D; stops at the first
// character that cannot continue. No digit gives 0. A value beyond the
// binary32 range throws RunFailure.
float TextToNumber(std::string_view s);
// The same reading in double precision, without the binary32 limit: a
// value beyond the double range is an infinity. For checks on the value
// as written (999999.99 and 1000000 are one binary32 number).
double TextValue(std::string_view s);

std::string UpperCase(std::string_view s);
std::string LeftPart(std::string_view s, int n);
std::string RightPart(std::string_view s, int n);
// Parts: counts of 0 or less give the empty text; for MidPart a start below
// 1 counts as 1 and a start past the end gives the empty text.
std::string MidPart(std::string_view s, int start, int n);
// MidPart to the end of the text.
std::string MidPart(std::string_view s, int start);
// 1-based position of t in s at or after start; 0 if absent. A start below
// 1 counts as 1; a start past the end gives 0. The empty t is found at the
// start while the start lies within s.
int FindText(int start, std::string_view s, std::string_view t);
// Throws RunFailure for a code outside 0..255 (when n > 0).
std::string Repeat(int n, int code);
std::string Blanks(int n);
int Length(std::string_view s);
// Code of the first character (0..255); throws RunFailure for the empty text.
int CharCode(std::string_view s);

// Nearest whole number, halves to even. Throws RunFailure when the value
// is not a number or lies outside the 32-bit whole numbers.
int RoundToWhole(double x);
double Floor(double x);
double Truncate(double x);

}  // namespace tarvex
