// The downloaded price import: the second item of the price-update menu.
#pragma once

#include "run/run_state.h"

namespace tarvex {

// Entered from the price-update menu with the answer "2": the drive prompt,
// then the stock selection, from which each pick reads one price file. A
// failure while a file is read shows the data-error notice and goes on
// with FinishImport, so no RunFailure leaves the import. It ends in the
// main menu: by the save (when a file was processed) or without it.
void ImportDownloadedPrices(RunState& rs);
// The closing step of one price file (also where the price update's failure
// handling continues): closes files, "     INPUT COMPLETE           ",
// sets PricesChanged and shows the import's stock selection, without the
// drive prompt.
void FinishImport(RunState& rs);

}  // namespace tarvex
