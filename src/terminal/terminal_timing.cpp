/*
 * Parses the text of an escape delay strictly and gives the default for whatever does not fit.
 */
#include "terminal/terminal_timing.h"

#include <charconv>
#include <cstring>

namespace tarvex {

std::chrono::milliseconds EscapeDelay(const char* environmentValue) {
  if (environmentValue == nullptr || *environmentValue == '\0') return kDefaultEscapeDelay;
  const char* end = environmentValue + std::strlen(environmentValue);
  int ms = 0;
  const auto [ptr, ec] = std::from_chars(environmentValue, end, ms);
  // Stopping short of the end rejects trailing text, so "25ms" gives the default.
  if (ec != std::errc() || ptr != end || ms < 0 || ms > 10000) return kDefaultEscapeDelay;
  return std::chrono::milliseconds(ms);
}

}  // namespace tarvex
