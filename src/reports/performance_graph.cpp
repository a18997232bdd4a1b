#include "reports/performance_graph.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "base/conversions.h"
#include "base/failure.h"
#include "console/answer_place.h"
#include "reports/graph_scale.h"
#include "run/control_transfers.h"
#include "screens/heading.h"
#include "screens/notices.h"
#include "screens/stock_overview.h"

namespace tarvex {

namespace {

const char* const kTitle = "PERFORMANCE GRAPHS";
const char* const kLegend = "GRAPH LEGEND:     PRICES = VERTICAL LINES  ";
const char* const kPrompt = "ENTER # TO BE GRAPHED (<RETURN> TO EXIT):";
const char* const kRulerUnits =
    "     1234567890123456789012345678901234567890123456789012 -- Periods";
const char* const kRulerTens = "              1         2         3         4         5 ";
const char* const kKeyHint =
    "Press RETURN for (Graph); ESC for (Menu); Shift-PrtSc (Print); F1 (Form Feed)";
const char kBar[] = "\xDD";  // the left half block

constexpr int kLabelCount = 17;
constexpr int kBaseRow = 21;  // the row of every bar's foot

// The selection screen: the stock list and the prompt, repeated after a bad
// answer. Returns the chosen stock, or no value for an empty answer.
std::optional<int> SelectStock(RunState& rs) {
  Console& con = rs.con;
  ShowHeading(con, kTitle, 30, 2);
  if (rs.list.PeriodCount == 0) NoPricesNotice(rs);

  con.TabTo(20);
  con.PrintText(kLegend);
  con.EndLine();
  ShowStockOverview(rs);

  for (;;) {
    con.EndLine();
    con.SetColour(14, 0);
    con.TabTo(19);
    con.PrintText(kPrompt);
    const int replyColumn = con.CursorColumn() + 1;
    con.MoveCursor(std::nullopt, std::nullopt, true);
    const AnswerPlace place(con);
    const std::string answer = con.ReadField(" ", false);
    if (answer.empty()) return std::nullopt;

    // A number too large for a stock number (even for the conversion) is a
    // bad selection like any other number above the count.
    std::optional<int> stock;
    try {
      const float value = TextToNumber(answer);
      if (std::fabs(value) < 2147483647.0f) stock = RoundToWhole(value);
    } catch (const RunFailure&) {
    }
    if (stock && *stock >= 1 && *stock <= rs.list.StockCount) return stock;
    BadSelectionNotice(rs, replyColumn, place);
  }
}

// The dates of the first and last period whose price is at least 0.1.
void PriceDates(const StockList& sl, int stock, int periods, std::string& first,
                std::string& last) {
  first = "NO DATE";
  last = "NO DATE";
  int firstPeriod = 0;
  int lastPeriod = 0;
  for (int j = 1; j <= periods; ++j) {
    if (sl.PriceTable[stock][j] >= 0.1f) {
      if (firstPeriod == 0) firstPeriod = j;
      lastPeriod = j;
    }
  }
  // A stock without such a price keeps "NO DATE" for both.
  if (firstPeriod != 0) {
    first = DateText(sl.PeriodDates[firstPeriod]);
    last = DateText(sl.PeriodDates[lastPeriod]);
  }
}

void DrawGraph(RunState& rs, int stock) {
  Console& con = rs.con;
  const StockList& sl = rs.list;
  const int periods = std::clamp(RoundToWhole(sl.PeriodCount), 0, kMaxPeriods);
  const auto& prices = sl.PriceTable[stock];
  const GraphScale scale = ComputeGraphScale(prices.data() + 1, periods);

  std::string firstDate;
  std::string lastDate;
  PriceDates(sl, stock, periods, firstDate, lastDate);

  con.SetColour(7, 0);
  con.ClearScreen();
  con.PrintText("STOCK: ");
  con.PrintText(sl.StockNames[stock]);
  con.TabTo(27);
  con.PrintText("FIRST PRICE: ");
  con.PrintText(firstDate);
  con.PrintText("   LAST PRICE: ");
  con.PrintText(lastDate);
  con.EndLine();

  // Row r carries (22 - r) x step, the largest at the top.
  con.MoveCursor(5, 1);
  for (int k = kLabelCount; k >= 1; --k) {
    con.PrintNumber(static_cast<double>(k) * scale.step);
    con.EndLine();
  }
  con.MoveCursor(22, 4);

  // Bars stand in column j + 5 and cover the labels where they meet.
  for (int j = 1; j <= periods; ++j) {
    const int h = BarHeight(prices[j], scale.step);
    for (int y = kBaseRow; y >= kBaseRow + 1 - h; --y) {
      con.MoveCursor(y, j + 5);
      con.PrintText(kBar);
      con.EndLine();
    }
  }

  con.MoveCursor(3, 25);
  con.PrintText("TIMELINESS: ");
  con.PrintNumber(sl.Timeliness[stock]);
  con.PrintText("      EPS RANK: ");
  con.PrintNumber(sl.EpsRank[stock]);
  con.EndLine();

  con.MoveCursor(22, 1);
  con.SetColour(14, 0);
  con.PrintText(kRulerUnits);
  con.EndLine();
  con.PrintText(kRulerTens);
  con.EndLine();
  con.SetColour(7, 0);
  con.MoveCursor(24, 1);
  con.PrintText(kKeyHint);
}

}  // namespace

void GraphStockPerformance(RunState& rs) {
  for (;;) {
    const std::optional<int> stock = SelectStock(rs);
    if (!stock) {
      MainMenu(rs);
      return;
    }
    DrawGraph(rs, *stock);
    // F1 acts inside the wait and the wait goes on.
    if (rs.con.WaitKey() == kKeyEscape) {
      MainMenu(rs);
      return;
    }
  }
}

}  // namespace tarvex
