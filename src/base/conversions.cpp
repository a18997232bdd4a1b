/*
 * Converts between numbers and text, and cuts, searches and builds text by 1-based positions.
 * Number output goes through Store to a binary32 value, then to its exact decimal digits, and is
 * rounded on those digits, so no binary error enters after Store. Number input runs the other way:
 * ReadNumberDigits reduces the text to digits and a power of ten, and from_chars makes the value.
 * Bad arguments and overflow are reported as RunFailure, while text positions out of range are
 * clamped or give an empty result.
 */
#include "base/conversions.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "base/exact_decimal.h"
#include "base/failure.h"

namespace tarvex {

namespace {

// Sets both the rounding of the plain form and the limits at which it changes to an exponent.
constexpr int kSignificantDigits = 7;

void AppendZeros(std::string& out, int count) {
  if (count > 0) out.append(static_cast<std::size_t>(count), '0');
}

// d1[.d2d3...]E+XX with at least two exponent digits.
void AppendExponentForm(std::string& out, const ExactDecimal& value) {
  // Needs at least one digit, so zero must be handled before the call. The digits stand for
  // 0.d1d2... x 10^point, hence the exponent is point - 1.
  out.push_back(value.digits[0]);
  if (value.digits.size() > 1) {
    out.push_back('.');
    out.append(value.digits, 1);
  }
  int exponent = value.point - 1;
  out.push_back('E');
  out.push_back(exponent < 0 ? '-' : '+');
  if (exponent < 0) exponent = -exponent;
  if (exponent >= 100) out.push_back(static_cast<char>('0' + exponent / 100));
  out.push_back(static_cast<char>('0' + exponent / 10 % 10));
  out.push_back(static_cast<char>('0' + exponent % 10));
}

// Digits with the point in place: "12", ".5", "1.25", ".005".
void AppendFixedForm(std::string& out, const ExactDecimal& value) {
  const int size = static_cast<int>(value.digits.size());
  if (value.point >= size) {
    // Trailing zeros are not kept in the digits and have to be put back: 1200000 is "12" with
    // point 7, so five zeros follow.
    out.append(value.digits);
    AppendZeros(out, value.point - size);
  } else if (value.point > 0) {
    out.append(value.digits, 0, static_cast<std::size_t>(value.point));
    out.push_back('.');
    out.append(value.digits, static_cast<std::size_t>(value.point));
  } else {
    out.push_back('.');
    AppendZeros(out, -value.point);
    out.append(value.digits);
  }
}

void AppendPlainForm(std::string& out, double x) {
  const float f = Store(x);
  if (f == 0.0f) {  // negative zero too
    out.append(" 0");
    return;
  }
  out.push_back(f < 0.0f ? '-' : ' ');
  // Rounding comes before the choice of form, because it can carry into a higher power of ten and
  // it decides how many digits are left to show.
  const ExactDecimal value = RoundDigits(ExactDigits(f), kSignificantDigits);
  const int exponent = value.point - 1;  // value = d1.d2... x 10^exponent
  bool fixed;
  if (exponent >= kSignificantDigits) {
    fixed = false;  // 10,000,000 or more
  } else if (exponent >= -2) {
    fixed = true;  // 0.01 or more
  } else {
    // Small values stay fixed only if no digit is lost within seven places: 0.001 has digits "1"
    // and point -2, so 3 places, and gives ".001"; 0.00123456 needs 8 places and becomes
    // 1.23456E-03.
    const int placesAfterPoint = static_cast<int>(value.digits.size()) - value.point;
    fixed = placesAfterPoint <= kSignificantDigits;
  }
  if (fixed) {
    AppendFixedForm(out, value);
  } else {
    AppendExponentForm(out, value);
  }
}

// The digit field of a pattern: a run of '#' with at most one '.' in it.
struct DigitField {
  std::size_t start = 0;
  std::size_t end = 0;  // one past the field
  int whole = 0;        // positions before the point
  int decimals = 0;     // positions after the point
  bool point = false;
};

// Finds the first field; the text on both sides of it is left to the caller to copy. "###.##,"
// gives start 0, whole 3, decimals 2 and end 6, with the comma outside. A pattern without '#'
// throws.
DigitField FindDigitField(std::string_view pattern) {
  const std::size_t size = pattern.size();
  std::size_t i = 0;
  for (; i < size; ++i) {
    if (pattern[i] == '#') break;
    // A point opens the field only when a '#' follows, so a full stop in the text before the field
    // is passed over.
    if (pattern[i] == '.' && i + 1 < size && pattern[i + 1] == '#') break;
  }
  if (i == size) throw RunFailure("Illegal function call");
  DigitField field;
  field.start = i;
  for (; i < size && pattern[i] == '#'; ++i) ++field.whole;
  if (i < size && pattern[i] == '.') {
    field.point = true;
    for (++i; i < size && pattern[i] == '#'; ++i) ++field.decimals;
  }
  field.end = i;
  return field;
}

// Clamps a 1-based start to the text; returns the 0-based index or npos.
std::size_t StartIndex(std::string_view s, int start) {
  if (start < 1) start = 1;
  const auto index = static_cast<std::size_t>(start - 1);
  // An empty text gives npos for every start, so callers must test for it before using the index.
  return index < s.size() ? index : std::string_view::npos;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string PlainNumber(double x) {
  std::string out;
  out.reserve(16);
  AppendPlainForm(out, x);
  out.push_back(' ');
  return out;
}

std::string NumberToText(double x) {
  std::string out;
  out.reserve(16);
  AppendPlainForm(out, x);
  return out;
}

std::string FormatPattern(std::string_view pattern, double x) {
  const DigitField field = FindDigitField(pattern);
  const float f = Store(x);
  const bool negative = f < 0.0f;  // a negative zero shows no sign
  const ExactDecimal exact = ExactDigits(f);
  // Keeps the digits before the point plus the decimals, with ties away from zero: 0.125 in "#.##"
  // has digits "125" and point 0, keeps 2 and becomes "13", printed as 0.13.
  const ExactDecimal value = RoundDigits(exact, exact.point + field.decimals);

  std::string whole;  // empty when the whole part is zero
  for (int i = 0; i < value.point; ++i) whole.push_back(value.DigitAt(i));
  // Counted after rounding, since a carry can widen the number: 999.996 in "###.##" becomes
  // 1000.00 and no longer fits.
  const int needed = static_cast<int>(whole.size()) + (negative ? 1 : 0);

  std::string out(pattern.substr(0, field.start));
  if (needed > field.whole) {
    out.push_back('%');
  } else {
    // The zero before the point is written only if a position is left beside the sign: in "#.##",
    // 0.5 gives "0.50" but -0.5 gives "-.50".
    if (whole.empty() && needed < field.whole) whole.push_back('0');
    const int used = static_cast<int>(whole.size()) + (negative ? 1 : 0);
    out.append(static_cast<std::size_t>(field.whole - used), ' ');
  }
  if (negative) out.push_back('-');
  out.append(whole);
  if (field.point) {
    out.push_back('.');
    for (int i = 0; i < field.decimals; ++i) {
      // The index can fall outside the stored digits, where DigitAt has to give '0': 0.05 is "5"
      // with point -1, so two decimals ask for positions -1 and 0.
      out.push_back(value.DigitAt(value.point + i));
    }
  }
  out.append(pattern.substr(field.end));
  return out;
}

std::string FormatPrice(std::string_view pattern, double x) {
  std::string withDecimals = FormatPattern(pattern, x);
  const DigitField field = FindDigitField(pattern);
  // The text before the field is copied unchanged, so field.start is also the field's first
  // character in the result, and '%' there means overflow.
  if (withDecimals[field.start] != '%') return withDecimals;

  const float f = Store(x);
  const ExactDecimal exact = ExactDigits(f);
  // Rounds again from the exact digits, not from the text with decimals, so that the value is not
  // rounded twice.
  const ExactDecimal value = RoundDigits(exact, exact.point);
  std::string whole;
  for (int i = 0; i < value.point; ++i) whole.push_back(value.DigitAt(i));
  if (whole.empty()) whole = "0";
  // A negative price that rounds to zero is shown without its sign.
  if (f < 0.0f && whole != "0") whole.insert(whole.begin(), '-');
  // The whole field is used, point and decimals too: 999.996 in "###.##" gives "  1000",
  // right-aligned in six positions.
  const std::size_t width = field.end - field.start;

  std::string out(pattern.substr(0, field.start));
  if (whole.size() < width) out.append(width - whole.size(), ' ');
  out.append(whole);
  out.append(pattern.substr(field.end));
  return out;
}

namespace {

// The digits of a number text as TextToNumber reads it: 0.<significant>
// x 10^magnitude, or no significant digit for zero.
struct NumberDigits {
  bool negative = false;
  std::string significant;
  long long magnitude = 0;
};

// Collects digits and counts those before the point, then moves the point in front of the first
// nonzero digit. "12.5" gives "125" with magnitude 2; "0.05" gives mantissa "005", one whole digit
// and two leading zeros, so "5" with magnitude -1.
NumberDigits ReadNumberDigits(std::string_view s) {
  NumberDigits out;
  const std::size_t size = s.size();
  std::size_t i = 0;
  auto skip_blanks = [&] {
    while (i < size && s[i] == ' ') ++i;
  };

  skip_blanks();
  if (i < size && (s[i] == '+' || s[i] == '-')) {
    out.negative = s[i] == '-';
    ++i;
  }
  std::string mantissa;  // every digit read, without the point
  int wholeDigits = -1;  // digits before the point, -1 while no point read
  for (;;) {
    skip_blanks();
    if (i < size && IsDigit(s[i])) {
      // Blanks between digits are dropped, so "1 234" reads as 1234; a second point ends the
      // number.
      mantissa.push_back(s[i++]);
    } else if (i < size && s[i] == '.' && wholeDigits < 0) {
      wholeDigits = static_cast<int>(mantissa.size());
      ++i;
    } else {
      break;
    }
  }
  if (wholeDigits < 0) wholeDigits = static_cast<int>(mantissa.size());

  long long exponent = 0;
  if (i < size && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    ++i;
    skip_blanks();
    bool exponentNegative = false;
    if (i < size && (s[i] == '+' || s[i] == '-')) {
      exponentNegative = s[i] == '-';
      ++i;
    }
    // Held back at a limit beyond both the binary32 range and any count of
    // zeros a text can hold, so that zeros before the digits cannot bring
    // a held-back exponent into range.
    constexpr long long kExponentLimit = 100'000'000'000'000'000;
    for (;;) {
      skip_blanks();
      if (i >= size || !IsDigit(s[i])) break;
      // The test comes before the multiplication, so the exponent stays below 10^18 and cannot
      // overflow a long long.
      if (exponent < kExponentLimit) exponent = exponent * 10 + (s[i] - '0');
      ++i;
    }
    if (exponentNegative) exponent = -exponent;
  }

  const std::size_t firstNonZero = mantissa.find_first_not_of('0');
  if (firstNonZero == std::string::npos) return out;  // no digit, or zero
  out.significant = mantissa.substr(firstNonZero);
  out.magnitude =
      static_cast<long long>(wholeDigits) - static_cast<long long>(firstNonZero) + exponent;
  return out;
}

// "<significant>e<exponent>" for from_chars.
std::string ScientificText(const NumberDigits& d) {
  std::string clean(d.significant);
  clean.push_back('e');
  // The digits are written as a whole number, so their count is taken off the magnitude: "125"
  // with magnitude 2 becomes "125e-1".
  clean.append(std::to_string(d.magnitude - static_cast<long long>(d.significant.size())));
  return clean;
}

}  // namespace

float TextToNumber(std::string_view s) {
  const NumberDigits d = ReadNumberDigits(s);
  if (d.significant.empty()) return 0.0f;
  // FLT_MAX is 0.34E+39; half the least subnormal is 0.7E-45.
  if (d.magnitude > 39) throw RunFailure("Overflow");
  // Values this far out are settled here; those near the limits go to from_chars, which decides
  // exactly.
  if (d.magnitude < -46) return 0.0f;

  const std::string clean = ScientificText(d);
  float result = 0.0f;
  const auto [end, error] = std::from_chars(clean.data(), clean.data() + clean.size(), result);
  (void)end;
  if (error == std::errc::result_out_of_range) {
    // The same error covers too large and too small, and the magnitude tells them apart: 4E38 has
    // magnitude 39 and throws, 1E-46 has -45 and gives 0.
    if (d.magnitude >= 38) throw RunFailure("Overflow");
    return 0.0f;  // below the least subnormal
  }
  if (error != std::errc()) return 0.0f;
  return d.negative ? -result : result;
}

double TextValue(std::string_view s) {
  const NumberDigits d = ReadNumberDigits(s);
  if (d.significant.empty()) return 0.0;
  const double sign = d.negative ? -1.0 : 1.0;
  // The largest double has magnitude 309 and the least subnormal -323, so both early exits lie
  // outside the range.
  if (d.magnitude > 310) return sign * HUGE_VAL;
  if (d.magnitude < -330) return 0.0;
  const std::string clean = ScientificText(d);
  double result = 0.0;
  const auto [end, error] = std::from_chars(clean.data(), clean.data() + clean.size(), result);
  (void)end;
  if (error == std::errc::result_out_of_range) return d.magnitude > 0 ? sign * HUGE_VAL : 0.0;
  if (error != std::errc()) return 0.0;
  return sign * result;
}

std::string UpperCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    // Changes only a to z, whatever the locale; other bytes stay as they are.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::string LeftPart(std::string_view s, int n) {
  if (n <= 0) return {};
  return std::string(s.substr(0, static_cast<std::size_t>(n)));
}

std::string RightPart(std::string_view s, int n) {
  if (n <= 0) return {};
  const auto count = static_cast<std::size_t>(n);
  // Without this test the subtraction below would wrap for a count larger than the text.
  if (count >= s.size()) return std::string(s);
  return std::string(s.substr(s.size() - count));
}

std::string MidPart(std::string_view s, int start, int n) {
  if (n <= 0) return {};
  const std::size_t index = StartIndex(s, start);
  if (index == std::string_view::npos) return {};
  return std::string(s.substr(index, static_cast<std::size_t>(n)));
}

std::string MidPart(std::string_view s, int start) {
  const std::size_t index = StartIndex(s, start);
  if (index == std::string_view::npos) return {};
  return std::string(s.substr(index));
}

int FindText(int start, std::string_view s, std::string_view t) {
  const std::size_t index = StartIndex(s, start);
  if (index == std::string_view::npos) return 0;
  const std::size_t found = s.find(t, index);
  // The position counts from the beginning of s, not from start: "b" in "abcabc" from 3 is found
  // at 5.
  return found == std::string_view::npos ? 0 : static_cast<int>(found) + 1;
}

std::string Repeat(int n, int code) {
  if (n <= 0) return {};
  // Checked after the count, so a bad code with n of 0 or less gives the empty text and does not
  // throw.
  if (code < 0 || code > 255) throw RunFailure("Illegal function call");
  return std::string(static_cast<std::size_t>(n),
                     static_cast<char>(static_cast<unsigned char>(code)));
}

std::string Blanks(int n) {
  if (n <= 0) return {};
  return std::string(static_cast<std::size_t>(n), ' ');
}

int Length(std::string_view s) { return static_cast<int>(s.size()); }

int CharCode(std::string_view s) {
  if (s.empty()) throw RunFailure("Illegal function call");
  // Through unsigned char, so that codes above 127 do not come out negative where char is signed.
  return static_cast<unsigned char>(s[0]);
}

int RoundToWhole(double x) {
  // A NaN would fail every comparison below and reach the cast.
  if (std::isnan(x)) throw RunFailure("Illegal function call");
  double whole = std::floor(x);
  const double fraction = x - whole;  // exact for every double
  // The fraction is measured up from the floor, for negative values too. A half moves up only from
  // an odd floor: 2.5 stays at 2, 3.5 goes to 4, and -2.5 has floor -3 and goes to -2.
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) {
    whole += 1.0;
  }
  // Tested after rounding, which can itself leave the range: 2147483647.5 rounds to 2147483648 and
  // throws. Casting such a value to int would be undefined.
  if (whole < static_cast<double>(std::numeric_limits<int>::min()) ||
      whole > static_cast<double>(std::numeric_limits<int>::max())) {
    throw RunFailure("Overflow");
  }
  return static_cast<int>(whole);
}

double Floor(double x) { return std::floor(x); }

// Drops the fraction toward zero, so it differs from Floor below zero: -1.5 gives -1 here and -2
// there.
double Truncate(double x) { return std::trunc(x); }

}  // namespace tarvex
