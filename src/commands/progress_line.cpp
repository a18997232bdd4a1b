/*
 * Builds the callback that shows how far a folder reading has got, or an empty function when
 * standard error is no terminal.
 */
#include "commands/progress_line.h"

#include <unistd.h>

#include <ostream>

namespace tarvex {

std::function<void(std::size_t, std::size_t)> ProgressLine(const CommandContext& ctx) {
  if (!isatty(STDERR_FILENO)) return {};
  // The context is captured by reference and must outlive the callback.
  return [&ctx](std::size_t done, std::size_t total) {
    if (total <= kProgressFiles) return;
    // With 420 files it writes at 50, 100 and so on to 400, then at 420, where the line is erased.
    if (done % 50 != 0 && done != total) return;
    ctx.err << "\rreading the price files: " << done << " of " << total;
    if (done == total) ctx.err << "\r\033[K";
    ctx.err.flush();
  };
}

}  // namespace tarvex
