// The progress line of a command that reads a folder of many files.
#pragma once

#include <cstddef>
#include <functional>

#include "commands/commands.h"

namespace tarvex {

// A folder of more files than this shows a progress line.
constexpr std::size_t kProgressFiles = 300;

// Shows "reading the price files: N of M" on ctx.err, rewritten in place
// and cleared at the end, when standard error is a terminal and the folder
// holds more than kProgressFiles files; otherwise nothing.
std::function<void(std::size_t done, std::size_t total)> ProgressLine(const CommandContext& ctx);

}  // namespace tarvex
