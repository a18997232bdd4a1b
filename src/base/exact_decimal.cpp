#include "base/exact_decimal.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace tarvex {

namespace {

using Wide = unsigned __int128;

// 5^k for k = 0..44; m * 5^44 stays below 2^128 for every 24-bit m.
constexpr int kMaxFastShift = 44;

constexpr std::array<Wide, kMaxFastShift + 1> kPowersOfFive = [] {
  std::array<Wide, kMaxFastShift + 1> powers{};
  powers[0] = 1;
  for (int i = 1; i <= kMaxFastShift; ++i) powers[i] = powers[i - 1] * 5;
  return powers;
}();

// Decimal digits of n (n > 0), most significant first.
std::string WideToDigits(Wide n) {
  constexpr std::uint64_t kChunk = 10'000'000'000'000'000'000ULL;  // 10^19
  char buffer[48];
  int pos = sizeof buffer;
  while (n >= kChunk) {
    std::uint64_t part = static_cast<std::uint64_t>(n % kChunk);
    n /= kChunk;
    for (int i = 0; i < 19; ++i) {
      buffer[--pos] = static_cast<char>('0' + part % 10);
      part /= 10;
    }
  }
  std::uint64_t rest = static_cast<std::uint64_t>(n);
  while (rest != 0) {
    buffer[--pos] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  }
  return std::string(buffer + pos, sizeof buffer - pos);
}

void StripTrailingZeros(std::string& digits) {
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
}

// Slow path for magnitudes below about 2^-20: glibc prints the exact value
// of a double when asked for enough digits (a binary32 has at most 112
// significant digits). Only digit characters and the exponent are read, so
// the locale's decimal point does not matter.
ExactDecimal ExactDigitsByPrintf(float magnitude) {
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, "%.115e", static_cast<double>(magnitude));
  ExactDecimal result;
  const char* p = buffer;
  for (; *p != '\0' && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') result.digits.push_back(*p);
  }
  const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
  result.point = exponent + 1;
  StripTrailingZeros(result.digits);
  return result;
}

}  // namespace

ExactDecimal ExactDigits(float f) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(f) & 0x7FFFFFFFu;
  const int biased = static_cast<int>(bits >> 23);
  std::uint32_t mantissa = bits & 0x7FFFFFu;
  int shift;  // |f| = mantissa * 2^shift
  if (biased == 0) {
    if (mantissa == 0) return {};
    shift = -149;
  } else {
    mantissa |= 0x800000u;
    shift = biased - 150;
  }
  while (shift < 0 && (mantissa & 1u) == 0) {
    mantissa >>= 1;
    ++shift;
  }
  ExactDecimal result;
  if (shift >= 0) {
    // Whole number below 2^128.
    result.digits = WideToDigits(static_cast<Wide>(mantissa) << shift);
    result.point = static_cast<int>(result.digits.size());
    StripTrailingZeros(result.digits);
    return result;
  }
  const int k = -shift;
  if (k > kMaxFastShift) return ExactDigitsByPrintf(std::fabs(f));
  // mantissa / 2^k = mantissa * 5^k / 10^k; mantissa is odd, so the product
  // has no trailing zero.
  result.digits = WideToDigits(static_cast<Wide>(mantissa) * kPowersOfFive[k]);
  result.point = static_cast<int>(result.digits.size()) - k;
  return result;
}

ExactDecimal RoundDigits(const ExactDecimal& value, int keep) {
  const int size = static_cast<int>(value.digits.size());
  if (value.IsZero() || keep >= size) return value;
  if (keep < 0) return {};
  ExactDecimal result{value.digits.substr(0, keep), value.point};
  if (value.digits[keep] >= '5') {
    int i = keep - 1;
    while (i >= 0 && result.digits[i] == '9') {
      result.digits[i] = '0';
      --i;
    }
    if (i >= 0) {
      ++result.digits[i];
    } else {
      result.digits.insert(result.digits.begin(), '1');
      ++result.point;
    }
  }
  StripTrailingZeros(result.digits);
  if (result.IsZero()) result.point = 0;
  return result;
}

}  // namespace tarvex
