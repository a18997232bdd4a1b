// The scale of the performance graph: the top value, the price of one row
// and the height of each period's bar.
#pragma once

namespace tarvex {

struct GraphScale {
  float top = 0;   // one more than the highest price, rounded down
  float step = 1;  // price value of one screen row, at least 1
};

// Scale for prices[0..periods-1] (periods 1..N, periods at least 1). The
// highest price starts as the last period's, whatever it is; only prices
// above 0.1 can raise it.
GraphScale ComputeGraphScale(const float* prices, int periods);

// Cells of the bar of a price: 0 for no price, otherwise price / step
// rounded with halves going up; 0 or below draws nothing. At most 18.
int BarHeight(float price, float step);

}  // namespace tarvex
