// Main-menu choice 0 and the end of a new period's price entry: the market
// indicator update and the bull/bear chart.
#pragma once

#include <string>

#include "run/run_state.h"

namespace tarvex {

// Asks for the week's seven market figures, scores them into a new reading,
// shows the chart and saves the current list; a first answer of 0 shows the
// chart of the readings held and saves nothing. `priceEntry` is true when
// the manual entry of a new period hands over: once the update screen has
// been shown in this run, that entry only saves the list. Ends in the main
// menu (through the save or directly).
void UpdateMarketIndicators(RunState& rs, bool priceEntry);

// The date of the latest period of the current list as MM/DD/YY, the date
// the chart carries ("/ 0/0" for a list without periods).
std::string BullBearDateText(RunState& rs);

// Draws the chart of the readings held with its recommendation and waits
// for a line (ENTER). In a multi-list run it only builds the date text and
// returns at once.
void ShowBullBearChart(RunState& rs);

}  // namespace tarvex
