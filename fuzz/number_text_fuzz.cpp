// Any text as a typed or filed number, and any binary32 value in its plain
// form.
//
// TextToNumber gives the binary32 value nearest to the number the text
// begins with (blanks inside ignored), or fails exactly when that value is
// beyond the binary32 range; glibc's strtof of the same number is the
// reference. The plain form of any value has seven significant digits,
// reads back within their rounding and, read back, gives the same text.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/conversions.h"
#include "base/failure.h"
#include "fuzz_support.h"

namespace {

using namespace tarvex;
using namespace tarvex::fuzzing;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The number at the start of `s` in the form strtof reads: sign, digits
// with the point, exponent. Empty when the text holds no digit.
std::string ReferenceForm(std::string_view s) {
  std::size_t i = 0;
  auto skipBlanks = [&] {
    while (i < s.size() && s[i] == ' ') ++i;
  };
  std::string out;
  skipBlanks();
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) out.push_back(s[i++]);
  bool point = false;
  bool digit = false;
  for (;;) {
    skipBlanks();
    if (i < s.size() && IsDigit(s[i])) {
      out.push_back(s[i++]);
      digit = true;
    } else if (i < s.size() && s[i] == '.' && !point) {
      out.push_back('.');
      point = true;
      ++i;
    } else {
      break;
    }
  }
  if (!digit) return "";
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    ++i;
    out.push_back('e');
    skipBlanks();
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) out.push_back(s[i++]);
    bool exponentDigit = false;
    for (;;) {
      skipBlanks();
      if (i >= s.size() || !IsDigit(s[i])) break;
      out.push_back(s[i++]);
      exponentDigit = true;
    }
    if (!exponentDigit) out.push_back('0');
  }
  return out;
}

void CheckTextToNumber(std::string_view text) {
  const std::string form = ReferenceForm(text);
  float expected = 0.0f;
  bool overflow = false;
  if (!form.empty()) {
    errno = 0;
    expected = std::strtof(form.c_str(), nullptr);
    overflow = std::isinf(expected);
  }
  bool failed = false;
  float got = 0.0f;
  try {
    got = TextToNumber(text);
  } catch (const RunFailure&) {
    failed = true;
  }
  FUZZ_CHECK(failed == overflow);
  if (!failed) FUZZ_CHECK(got == expected);
}

// " 1", "-1E+28", " .001": a plain form whose only digit is a 1.
bool IsPowerOfTen(std::string_view text) {
  std::string digits;
  for (char c : text.substr(0, text.find('E'))) {
    if (IsDigit(c) && c != '0') digits.push_back(c);
  }
  return digits == "1";
}

void CheckPlainForm(float value) {
  const std::string text = NumberToText(value);
  FUZZ_CHECK(PlainNumber(value) == text + " ");
  FUZZ_CHECK(text.size() >= 2 && text.size() <= 14);
  FUZZ_CHECK(text[0] == (value < 0.0f ? '-' : ' '));
  const float back = TextToNumber(text);
  // Seven significant digits: within half a unit of the seventh digit,
  // then the nearest binary32 to that, within half a unit of its last bit
  // (of a subnormal's smallest bit).
  const double error = std::fabs(static_cast<double>(back) - value);
  FUZZ_CHECK(error <= (5e-7 + 0x1p-24) * std::fabs(static_cast<double>(value)) + 0x1p-150);
  // Read back and written again the text is the same, but for a value just
  // above a power of ten that reads back just below it, where the digits
  // are ten times finer: there it settles one step later.
  const std::string again = NumberToText(back);
  if (again != text) {
    FUZZ_CHECK(IsPowerOfTen(text));
    FUZZ_CHECK(NumberToText(TextToNumber(again)) == again);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = AsText(data, size);
  CheckTextToNumber(text);
  try {
    CheckPlainForm(TextToNumber(text));
  } catch (const RunFailure&) {
    // Beyond the range: checked above.
  }
  if (size >= 4) {
    float value;
    std::memcpy(&value, data, sizeof value);
    if (std::isfinite(value)) CheckPlainForm(value);
  }
  return 0;
}
