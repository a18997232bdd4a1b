// The downloaded price import: the second item of the price-update menu.
#pragma once

#include "shell/run_state.h"

namespace tarvex {

// Entered from the price-update menu with the answer "2".
void ImportDownloadedPrices(RunState& rs);
// The closing step of one price file (also where the price update's failure
// handling continues): closes files, "     INPUT COMPLETE           ",
// sets PricesChanged and shows the import's stock selection.
void FinishImport(RunState& rs);

}  // namespace tarvex
