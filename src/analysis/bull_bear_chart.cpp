#include "analysis/bull_bear_chart.h"

#include "advice/indicator_scoring.h"
#include "analysis/market_indicators.h"
#include "base/conversions.h"
#include "base/failure.h"

namespace tarvex {

namespace {

constexpr const char* kTitle = "STOCK MARKET BULL/BEAR INDICATOR ----- DATE: ";
constexpr const char* kNote = "ABOVE LINE IS BULLISH, BELOW LINE IS BEARISH";
constexpr const char* kKeyHint = "Press F1 for Form Feed, ENTER to go to Menu";
constexpr int kZeroRow = 13;
constexpr int kLineWidth = 76;
constexpr int kRecommendationRow = 22;

// Readings -5,-4 give line 1, -3,-2 line 2, ..., 3,4 line 5 and 5 line 6.
const Recommendation kRecommendations[6] = {
    {17, "INDICATORS ARE VERY BEARISH---GO TO 100% CASH"},
    {14, "INDICATORS ARE MODERATELY BEARISH----GO TO 50% CASH"},
    {15, "INDICATORS ARE NEUTRAL----USE SELECTIVE INVESTMENT"},
    {12, "INDICATORS ARE MODERATELY BULLISH----GO TO 75% INVESTED"},
    {15, "INDICATORS ARE VERY BULLISH----GO TO 90% INVESTED"},
    {15, "INDICATORS ARE EXTREMELY BULLISH----GO TO 100% INVESTED"},
};

// A table subscript made whole; one outside the table is a failure.
int Subscript(double x, int size) {
  const int i = RoundToWhole(x);
  if (i < 0 || i >= size) throw RunFailure("Subscript out of range");
  return i;
}

}  // namespace

std::optional<Recommendation> RecommendationFor(float latest) {
  const double v = Floor((static_cast<double>(latest) + 5) / 2 + 1);
  if (v < 1 || v > 6) return std::nullopt;
  return kRecommendations[static_cast<int>(v) - 1];
}

std::string BullBearDateText(RunState& rs) {
  const StockList& sl = rs.list;
  return DateText(sl.PeriodDates[Subscript(sl.PeriodCount, kPeriods)]);
}

void ShowBullBearChart(RunState& rs) {
  const std::string date = BullBearDateText(rs);
  // The multi-list printout takes the date text only.
  if (rs.list.AllListsMode) return;

  Console& con = rs.con;
  const StockList& sl = rs.list;
  con.ClearScreen();
  con.MoveCursor(1, 14);
  con.PrintText(kTitle);
  con.PrintText(date);
  con.EndLine();
  con.MoveCursor(2, 15);
  con.PrintText(kNote);
  con.EndLine();

  con.MoveCursor(kZeroRow, 1);
  con.PrintText(std::string(kLineWidth, '-'));
  con.EndLine();

  // Scale: -5 on row 18 up to 5 on row 8; the 0 covers the line's start.
  for (int k = 0; k <= 10; ++k) {
    con.MoveCursor(kZeroRow + 5 - k, 1);
    con.PrintNumber(k - 5);
    con.EndLine();
  }

  // One point per reading, the oldest in column 5.
  const float count = sl.IndicatorState[kIndicatorCount];
  for (int k = 1; k <= count; ++k) {
    const double reading = sl.IndicatorHistory[Subscript(k, kHistory)];
    con.MoveCursor(RoundToWhole(kZeroRow - reading), k + 4);
    con.PrintText("*");
  }

  // Without readings entry 0, which is 0, gives the neutral line.
  const float latest = sl.IndicatorHistory[Subscript(count, kHistory)];
  if (const auto line = RecommendationFor(latest)) {
    con.MoveCursor(kRecommendationRow, line->column);
    con.PrintText(line->text);
  }

  con.MoveCursor(23, 19);
  con.PrintText(kKeyHint);
  con.ReadLine("");
}

}  // namespace tarvex
