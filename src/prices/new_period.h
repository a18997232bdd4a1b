// The typed way of the price update: the date of the prices, and a new
// period placed in date order and filled stock by stock.
#pragma once

#include <string>

#include "run/run_state.h"
#include "store/stock_list.h"

namespace tarvex {

// How a step of the price update ended: done (it went on to the edit
// screen, the indicator update or the main menu) or back to the sub-menu.
enum class PriceEntryEnd { Done, BackToSubMenu };

// Asks for the date of the prices; a date that names a period holding a
// price opens that period's edit screen, any other a new period. A refused
// date goes back to the sub-menu.
PriceEntryEnd EnterPriceDate(RunState& rs);

// Confirms, places and fills the new period of `dateNumber` (YYMMDD), then
// hands over to the market indicator update as a price entry.
PriceEntryEnd EnterNewPeriod(RunState& rs, float dateNumber, const std::string& dateText);

}  // namespace tarvex
