// A web page saved under a price file's name: what a download that failed
// (a login, a consent or an error page) leaves behind.
#pragma once

#include <cstddef>
#include <string_view>

namespace tarvex {

// Enough of a file's first bytes to tell.
constexpr std::size_t kWebPageProbe = 512;

// Whether the bytes a file begins with are a web page: "<!DOCTYPE html" or
// "<html" (in any case) after a UTF-8 byte-order mark and blanks or line
// ends.
bool LooksLikeWebPage(std::string_view start);

}  // namespace tarvex
