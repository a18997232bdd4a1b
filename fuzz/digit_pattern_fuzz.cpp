// Any binary32 value (the first four bytes) laid out by any digit pattern
// (the rest).
//
// A pattern without a digit field and a value that is not finite fail.
// Otherwise the literals before and after the field stand as they are; the
// field holds the value rounded to its decimals, right-aligned with the
// sign before the first digit, exactly as wide as the pattern's field, or
// a percent sign and the number when sign and whole part need more room.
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

struct Field {
  std::size_t start = std::string_view::npos;
  std::size_t end = 0;
  std::size_t whole = 0;
  std::size_t decimals = 0;
  bool point = false;
};

Field FindField(std::string_view p) {
  Field f;
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (p[i] == '#' || (p[i] == '.' && i + 1 < p.size() && p[i + 1] == '#')) {
      f.start = i;
      break;
    }
  }
  if (f.start == std::string_view::npos) return f;
  std::size_t i = f.start;
  while (i < p.size() && p[i] == '#') ++i, ++f.whole;
  if (i < p.size() && p[i] == '.') {
    f.point = true;
    for (++i; i < p.size() && p[i] == '#'; ++i) ++f.decimals;
  }
  f.end = i;
  return f;
}

bool AllDigits(std::string_view s) {
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

void Check(std::string_view pattern, float value) {
  const Field field = FindField(pattern);
  const bool shouldFail = field.start == std::string_view::npos || !std::isfinite(value);
  std::string out;
  try {
    out = FormatPattern(pattern, value);
  } catch (const RunFailure&) {
    FUZZ_CHECK(shouldFail);
    return;
  }
  FUZZ_CHECK(!shouldFail);

  const std::string_view prefix = pattern.substr(0, field.start);
  const std::string_view suffix = pattern.substr(field.end);
  FUZZ_CHECK(out.size() >= pattern.size());
  FUZZ_CHECK(std::string_view(out).substr(0, prefix.size()) == prefix);
  FUZZ_CHECK(std::string_view(out).substr(out.size() - suffix.size()) == suffix);
  std::string_view number(out);
  number = number.substr(prefix.size(), out.size() - prefix.size() - suffix.size());

  const bool wide = !number.empty() && number[0] == '%';
  const std::size_t fieldWidth = field.whole + (field.point ? 1 + field.decimals : 0);
  if (wide) {
    number.remove_prefix(1);
  } else {
    FUZZ_CHECK(number.size() == fieldWidth);
    while (!number.empty() && number[0] == ' ') number.remove_prefix(1);
  }
  const bool negative = !number.empty() && number[0] == '-';
  std::string_view digits = number.substr(negative ? 1 : 0);
  const std::size_t pointAt = digits.find('.');
  const std::string_view wholePart = digits.substr(0, pointAt);
  FUZZ_CHECK(AllDigits(wholePart));
  FUZZ_CHECK(wholePart.size() <= 1 || wholePart[0] != '0');
  if (field.point) {
    FUZZ_CHECK(pointAt != std::string_view::npos);
    FUZZ_CHECK(AllDigits(digits.substr(pointAt + 1)));
    FUZZ_CHECK(digits.size() - pointAt - 1 == field.decimals);
  } else {
    FUZZ_CHECK(pointAt == std::string_view::npos);
  }
  const std::size_t needed = wholePart.size() + (negative ? 1 : 0);
  FUZZ_CHECK(wide == (needed > field.whole));
  // A negative value that rounds to zero keeps its sign; no other sign.
  FUZZ_CHECK(negative == (value < 0.0f));

  // The shown number is the value rounded to the field's decimals (a tie
  // may go either way), as near as reading it back in long double shows.
  const std::string shown(number);
  const long double read = std::strtold(shown.c_str(), nullptr);
  const long double unit = std::pow(10.0L, -static_cast<long double>(field.decimals));
  const long double slack = std::fabs(static_cast<long double>(value)) * 0x1p-62L + unit * 1e-15L;
  FUZZ_CHECK(std::fabs(read - static_cast<long double>(value)) <= unit / 2 + slack);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  float value;
  std::memcpy(&value, data, sizeof value);
  Check(AsText(data + 4, size - 4), value);
  return 0;
}
