// Edit-menu items 1 to 3: adding names at the end of the list, deleting a
// stock, and renaming one. Adding, deleting and renaming end in the save.
#pragma once

#include <optional>
#include <string>

#include "run/run_state.h"

namespace tarvex {

// Why a name cannot be written to the list file and read back unchanged:
// a comma or a double quote (the file separates names by commas and the
// reader takes quotes as delimiters), or a leading blank (the reader skips
// it; a name of blanks only would come back as an empty item and shift
// every item after it). No value for a name that survives the file; the
// empty name is left to the callers, for whom it is a command or "unnamed".
std::optional<std::string> NameFileProblem(const std::string& name);

// Removes stock k of slots 1..StockCount: the stocks after it move down
// with their prices, EPS ranks and timeliness; the last slot is emptied.
void RemoveStock(StockList& sl, int k);

// Edit-menu 1: names typed one per line for the slots after StockCount.
void AddStockNames(RunState& rs);
// Edit-menu 2: removes one stock at a time after a confirmation.
void DeleteStock(RunState& rs);
// Edit-menu 3: replaces the name of one stock at a time.
void EditStockName(RunState& rs);

}  // namespace tarvex
