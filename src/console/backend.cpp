/*
 * Polls descriptors until a deadline, counting a failed poll as none ready.
 */
#include "console/backend.h"

#include <algorithm>

namespace tarvex {

int Backend::WaitOutside(pollfd* fds, std::size_t count,
                         std::chrono::steady_clock::time_point deadline) {
  // Rounds up, so 0.4 ms left waits 1 ms instead of spinning at 0.
  const auto left =
      std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  // Capped at 1,000,000 ms, so 0 can come back before a far deadline.
  const int timeout = static_cast<int>(std::clamp<long long>(left.count(), 0, 1000 * 1000));
  const int ready = ::poll(fds, static_cast<nfds_t>(count), timeout);
  return ready < 0 ? 0 : ready;
}

}  // namespace tarvex
