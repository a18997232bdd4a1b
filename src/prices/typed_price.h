// A price typed at a prompt, checked before it is stored.
#pragma once

#include <optional>
#include <string>

#include "console/answer_place.h"
#include "run/run_state.h"

namespace tarvex {

// The price of an answer typed at `place` (read as a field: a blank, then
// the answer): a number up to 999,999.99, a negative one being 0 (no
// price). A larger one, or one no number can hold, shows "INVALID PRICE"
// on row 24 for a notice, erases the answer (every row its echo wrapped
// onto) and gives no value, the cursor at column 1 of the answer's row so
// that the same prompt can be asked again there.
std::optional<float> TypedPrice(RunState& rs, const std::string& answer, const AnswerPlace& place);

}  // namespace tarvex
