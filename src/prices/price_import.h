// The downloaded price import: the second item of the price-update menu.
#pragma once

#include <string>

#include "run/run_state.h"

namespace tarvex {

// What the import keeps for the whole run (empty at its start): the drive
// letter and the path of the drive answer, and the last non-empty answer to
// the question about a date that does not match, which an empty answer
// repeats.
struct ImportScreenState {
  std::string drive;
  std::string path;
  std::string lastMatchAnswer;
};

// Entered from the price-update menu with the answer "2": the drive prompt,
// then the stock selection, from which each pick reads one price file. A
// failure while a file is read shows the data-error notice and goes on
// with FinishImport, so no RunFailure leaves the import. It ends in the
// main menu: by the save (when a file was processed) or without it.
void ImportDownloadedPrices(RunState& rs, ImportScreenState& import);
// The closing step of one price file (also where the price update's failure
// handling continues): closes files, "     INPUT COMPLETE           ",
// sets PricesChanged and shows the import's stock selection, without the
// drive prompt.
void FinishImport(RunState& rs, ImportScreenState& import);

}  // namespace tarvex
