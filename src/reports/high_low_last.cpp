#include "reports/high_low_last.h"

#include <algorithm>
#include <string>

#include "base/conversions.h"
#include "run/control_transfers.h"
#include "screens/heading.h"
#include "screens/notices.h"

namespace tarvex {

namespace {

const char* const kTitle = "HI-LOW-LAST  PRICES";
const char* const kHeader =
    "STOCK          HI      LOW      LAST   |STOCK          HI      LOW      LAST";
const char* const kKeyHint = "Press RETURN for (Menu); F1 for (Form Feed)";
const char* const kPattern = "###.##";

constexpr int kTableRows = 15;

struct HighLowLast {
  float high = 0;
  float low = 0;  // 0 while no price above 0 has been seen
  float last = 0;
};

// High over all periods, the lowest price above 0 and the latest price
// above 0 of one slot; a low of 0 when the slot has no price above 0.
// A low of 1000 or more is a low like any other.
HighLowLast Measure(const StockList& sl, int slot, int periods) {
  HighLowLast v;
  for (int j = 1; j <= periods; ++j) {
    const float p = sl.PriceTable[slot][j];
    if (p > v.high) v.high = p;
    if (p > 0 && (v.low == 0 || p <= v.low)) v.low = p;
    if (p > 0) v.last = p;
  }
  return v;
}

// The values of a slot whose stock is counted, zeros for the others.
HighLowLast Shown(HighLowLast v, int slot, float stockCount) {
  if (slot > stockCount) v = HighLowLast{0, 0, 0};
  return v;
}

bool LeftOut(const std::string& name) { return name.empty() || name == EmptySlotName; }

void WriteHalf(PrintTarget& out, const std::string& name, const HighLowLast& v, int start) {
  out.TabTo(start);
  out.PrintText(LeftPart(name, 10));
  out.PrintPrice(start + 12, kPattern, v.high);
  out.PrintPrice(start + 21, kPattern, v.low);
  out.PrintPrice(start + 30, kPattern, v.last);
}

// One table row: the left half with its bar, then the right half, which
// ends the line (or the line ends where the right half is left out).
void WriteRow(PrintTarget& out, const StockList& sl, int r, const HighLowLast& left,
              const HighLowLast& right) {
  const std::string& leftName = sl.StockNames[r];
  const std::string& rightName = sl.StockNames[r + kTableRows];
  if (!LeftOut(leftName)) {
    WriteHalf(out, leftName, left, 1);
    out.TabTo(40);
    out.PrintText("|");
  }
  if (!LeftOut(rightName)) WriteHalf(out, rightName, right, 41);
  out.EndLine();
}

}  // namespace

void ShowHighLowLast(RunState& rs) {
  Console& con = rs.con;
  StockList& sl = rs.list;
  const bool allLists = sl.AllListsMode;

  ShowHeading(con, kTitle, 30, 2);
  if (sl.PeriodCount == 0) NoPricesNotice(rs);

  if (allLists) {
    rs.printer.PrintText(kHeader);
    rs.printer.EndLine();
  }
  con.PrintText(kHeader);
  con.EndLine();
  con.EndLine();

  const int periods = std::clamp(RoundToWhole(sl.PeriodCount), 0, kMaxPeriods);
  int toggle = 0;
  for (int r = 1; r <= kTableRows; ++r) {
    const HighLowLast left = Shown(Measure(sl, r, periods), r, sl.StockCount);
    const HighLowLast right =
        Shown(Measure(sl, r + kTableRows, periods), r + kTableRows, sl.StockCount);
    con.SetColour(7, 0);
    toggle = 1 - toggle;
    if (toggle == 1) con.SetColour(14, 0);
    if (allLists) WriteRow(rs.printer, sl, r, left, right);
    WriteRow(con, sl, r, left, right);
  }
  if (allLists) return;

  con.SetColour(7, 0);
  con.MoveCursor(23, 1, true);
  con.PrintText(kKeyHint);
  con.WaitKey();
  MainMenu(rs);
}

}  // namespace tarvex
