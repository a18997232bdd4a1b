// Exact decimal digits of a binary32 value and decimal rounding on them.
// The number forms of the console are built from these digits so that a
// tie at the rounding digit can go away from zero (printf rounds ties to
// even, and would round a second time on inexact digits).
#pragma once

#include <string>

namespace tarvex {

// A non-negative decimal 0.d1d2d3... x 10^point. `digits` has no leading
// or trailing zeros; the value zero has empty digits.
struct ExactDecimal {
  std::string digits;
  int point = 0;

  bool IsZero() const { return digits.empty(); }
  // Digit at index i of the unbounded digit sequence ('0' outside it).
  char DigitAt(int i) const {
    return i >= 0 && i < static_cast<int>(digits.size()) ? digits[i] : '0';
  }
};

// Exact decimal expansion of |f|; f must be finite.
ExactDecimal ExactDigits(float f);

// Keeps the first `keep` digits, a following digit 5..9 rounding the kept
// part up (ties away from zero). keep <= 0 rounds at or above the first
// digit: the result is zero or one unit at the rounding place.
ExactDecimal RoundDigits(const ExactDecimal& value, int keep);

}  // namespace tarvex
