// A new period placed among a list's periods in date order, for the typed
// price entry and the batch import alike.
#pragma once

#include "store/stock_list.h"

namespace tarvex {

// Places a new period dated `dateNumber` after every period dated earlier,
// dropping the oldest when the list already holds 52; the periods and every
// stock's prices move with it, and the new period keeps the prices its
// slots held. Returns the new period's number, or 0 (nothing changed) when
// the date lies before every period of a full list.
int PlaceNewPeriod(StockList& sl, float dateNumber);

}  // namespace tarvex
