// A price typed at a prompt, checked before it is stored.
#pragma once

#include <optional>
#include <string>

#include "run/run_state.h"

namespace tarvex {

// The price of a typed answer read on the row above the cursor from
// `replyColumn`: a number up to 999,999.99, a negative one being 0 (no
// price). A larger one, or one no number can hold, shows "INVALID PRICE"
// on row 24 for a notice, erases the answer and gives no value, the cursor
// at column 1 of the answer's row so that the same prompt can be asked
// again there.
std::optional<float> TypedPrice(RunState& rs, const std::string& answer, int replyColumn);

}  // namespace tarvex
