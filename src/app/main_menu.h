// The main menu: its screen and the dispatch into the features.
#pragma once

#include "prices/price_import.h"
#include "run/run_state.h"

namespace tarvex {

// What the features keep from one visit to the next, for the whole run.
struct FeatureStates {
  ImportScreenState import;
};

// The menu screen itself, steps 2 to 12: draws it, waits for a choice and
// runs the chosen feature. Returns when the feature returns.
void ShowMainMenu(RunState& rs, FeatureStates& features);

}  // namespace tarvex
