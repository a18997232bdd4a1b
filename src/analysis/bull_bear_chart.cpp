#include "advice/indicator_scoring.h"
#include "advice/market_reading.h"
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

// A table subscript made whole; one outside the table is a failure.
int Subscript(double x, int size) {
  const int i = RoundToWhole(x);
  if (i < 0 || i >= size) throw RunFailure("Subscript out of range");
  return i;
}

}  // namespace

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
  if (const auto line = RecommendationFor(LatestReading(sl))) {
    con.MoveCursor(kRecommendationRow, line->column);
    con.PrintText(line->text);
  }

  con.MoveCursor(23, 19);
  con.PrintText(kKeyHint);
  con.ReadLine("");
}

}  // namespace tarvex
