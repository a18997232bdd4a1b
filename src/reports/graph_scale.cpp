#include "reports/graph_scale.h"

#include "base/conversions.h"
#include "base/failure.h"

namespace tarvex {

namespace {
constexpr int kMaxBar = 18;  // a bar reaches row 4, one row above the top label
}

GraphScale ComputeGraphScale(const float* prices, int periods) {
  float high = prices[periods - 1];
  for (int j = 0; j < periods; ++j) {
    if (prices[j] > 0.1f && prices[j] > high) high = prices[j];
  }
  GraphScale scale;
  scale.top = Store(Floor(static_cast<double>(high) + 1));
  // For a whole top value: top / 18 rounded up.
  scale.step = Store(Floor(static_cast<double>(scale.top) / 18 + 0.99f));
  if (scale.step < 1) scale.step = 1;
  return scale;
}

int BarHeight(float price, float step) {
  if (price == 0) return 0;
  const double h = Floor(Divide(price, step) + 0.5);
  if (h <= 0) return 0;
  // Every price below the top value stays within 18 cells; the bound only
  // guards the rounding of a step stored from a huge top value.
  return h > kMaxBar ? kMaxBar : static_cast<int>(h);
}

}  // namespace tarvex
