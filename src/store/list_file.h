// The list files DATA1.LIS, DATA2.LIS and DATA3.LIS: their format, read
// into and written from a StockList. No screen: the status lines, the list
// question and the end in the menu are the session's (list_load_save.h).
#pragma once

#include <filesystem>
#include <string>

#include "base/print_target.h"
#include "store/stock_list.h"

namespace tarvex {

// Name of the file of a list: 2 gives "DATA2.LIS", 3 "DATA3.LIS", any other
// number "DATA1.LIS".
std::string ListFileName(int list);

// The slot offset, checked: one that would reach past the tables is a
// failure.
int WholeSlotOffset(const StockList& sl);

// Reads the file `path` of CurrentList into `sl` (slots SlotOffset+1..+30),
// storing each item as it is read, so that a failure (RunFailure) leaves
// what was read before it in place.
void ReadListFile(StockList& sl, const std::filesystem::path& path);

// After a load of a single list the slots above StockCount are unused:
// their names and prices are emptied.
void EmptySlotsAbove(StockList& sl);

// Writes slots offset+1..+30 of `sl` as a list file into `out`; unused
// slots are marked in `sl` as the file holds them, and a list of no period
// gets one.
void WriteListFile(StockList& sl, int offset, PrintTarget& out);

// Everything a list file holds of a list, cleared, as a missing file would
// leave it.
void ClearListData(StockList& sl);

// Slots offset+1..+30 of `sl`, its counts and its dates as the file of a
// list without stocks loads them: no stocks, one undated period, every slot
// unused ("----") with no prices, EPS ranks or timeliness, and for list 1
// no indicator readings.
void SetEmptyList(StockList& sl, int offset);

// The bytes a save of `sl` (slots 1..30) would write.
std::string ListFileText(StockList sl);

}  // namespace tarvex
