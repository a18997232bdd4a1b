// A price file its reader cannot use, and the first line at fault.
#pragma once

#include <string>

#include "base/failure.h"

namespace tarvex {

// `line` is the number (from 1) of the first line at fault, 0 when the file
// as a whole is at fault.
struct PriceLineError : RunFailure {
  PriceLineError(int line, const std::string& reason)
      : RunFailure(reason + (line > 0 ? " in line " + std::to_string(line) : "")),
        line(line),
        reason(reason) {}
  int line;
  std::string reason;
};

}  // namespace tarvex
