#include "prices/price_update_failure.h"

#include <utility>

#include "base/failure.h"
#include "screens/notices.h"

namespace tarvex {

void RunWithPriceUpdateFailure(RunState& rs, std::function<void()> step,
                               std::function<void(RunState&)> closing) {
  // One handler for the whole visit: each failure is cleared by the
  // notice, and the closing step runs as the next step under it.
  for (;;) {
    try {
      step();
      return;
    } catch (const RunFailure&) {
      DataErrorNotice(rs);
      step = [&rs, &closing] { closing(rs); };
    }
  }
}

}  // namespace tarvex
