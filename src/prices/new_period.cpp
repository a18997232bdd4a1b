#include "prices/new_period.h"

#include <optional>

#include "analysis/market_indicators.h"
#include "base/conversions.h"
#include "prices/price_correction.h"
#include "prices/typed_price.h"
#include "run/control_transfers.h"
#include "screens/notices.h"
#include "store/date_window.h"
#include "store/list_counts.h"
#include "store/place_period.h"

namespace tarvex {

namespace {

constexpr int kDateReplyColumn = 35;
constexpr int kTooEarlyPause = 1500;

// The highest period of the list dated exactly `dateNumber`; 0 if none.
int PeriodDated(const StockList& sl, float dateNumber) {
  for (int p = WholePeriodCount(sl); p >= 1; --p) {
    if (SameDate(sl.PeriodDates[p], dateNumber)) return p;
  }
  return 0;
}

bool PeriodHoldsAPrice(const StockList& sl, int period) {
  const int stocks = WholeStockCount(sl);
  for (int s = 1; s <= stocks; ++s) {
    if (sl.PriceTable[s][period] != 0) return true;
  }
  return false;
}

// One prompt per stock; ENTER keeps the slot's price, "0" goes back a stock.
void TypePrices(RunState& rs, int period) {
  Console& con = rs.con;
  StockList& sl = rs.list;
  const int stocks = WholeStockCount(sl);
  for (int i = 1; i <= stocks;) {
    con.TabTo(30);
    con.PrintText(sl.StockNames[i] + ":");
    con.MoveCursor(std::nullopt, std::nullopt, true);
    const AnswerPlace place(con);
    const std::string answer = con.ReadField(" ", false);
    if (answer.empty()) {
      ++i;
      continue;
    }
    if (answer == "0") {
      if (i > 1) --i;
      continue;
    }
    // A price that cannot be one is asked again for the same stock.
    const std::optional<float> price = TypedPrice(rs, answer, place);
    if (!price) continue;
    sl.PriceTable[i][period] = *price;
    rs.ArchiveChanges.Mark(sl.StockNames[i], sl.PeriodDates[period], PriceSource::kTyped);
    ++i;
  }
}

}  // namespace

PriceEntryEnd EnterPriceDate(RunState& rs) {
  Console& con = rs.con;
  con.ClearScreen();
  con.TabTo(13);
  con.PrintText("ENTER DATE OF PRICES:  MONTH/DAY/YEAR (i.e. 6/20/84)");
  con.TabTo(15);
  con.PrintText("Press <ENTER> only to keep the last date entered");
  con.MoveCursor(10, 34, true);
  const std::string line = con.ReadLine("DATE: ");

  std::string dateText;
  if (line.empty() && !rs.LastDateText.empty()) {
    dateText = rs.LastDateText;
  } else {
    // Kept as typed, before the check.
    rs.LastDateText = line;
    if (line.empty()) {
      MainMenu(rs);
      return PriceEntryEnd::Done;
    }
    dateText = line;
  }

  // A refused date goes back to the sub-menu: asking again here would
  // offer the refused text once more for ENTER.
  const std::optional<float> date = CheckDate(rs, dateText, kDateReplyColumn);
  if (!date) return PriceEntryEnd::BackToSubMenu;
  const int k = PeriodDated(rs.list, *date);
  const bool held = k != 0 && PeriodHoldsAPrice(rs.list, k);
  // A new period may not lie in the future; a period the list holds is
  // still found by its date, to be corrected.
  if (!held && InFuture(*date)) {
    FutureDateNotice(rs, kDateReplyColumn);
    return PriceEntryEnd::BackToSubMenu;
  }

  rs.PricesChanged = false;
  if (held) {
    EditPeriodPrices(rs, k);
    return PriceEntryEnd::Done;
  }
  return EnterNewPeriod(rs, *date, dateText);
}

PriceEntryEnd EnterNewPeriod(RunState& rs, float dateNumber, const std::string& dateText) {
  Console& con = rs.con;
  con.MoveCursor(6, 23);
  con.PrintText("CONFIRM: NEW PRICE DATA (Y/N)? ");
  con.MoveCursor(std::nullopt, std::nullopt, true);
  const std::string answer = con.ReadField("", true);
  if (answer == "N" || answer == "n") return PriceEntryEnd::BackToSubMenu;

  const int k = PlaceNewPeriod(rs.list, dateNumber);
  if (k == 0) {
    con.MoveCursor(8, 20);
    con.PrintText("DATE TOO EARLY; WOULD DESTROY LATEST DATA");
    con.EndLine();
    con.Pause(kTooEarlyPause);
    return PriceEntryEnd::BackToSubMenu;
  }

  con.ClearScreen();
  con.TabTo(25);
  con.PrintText("ENTERING NEW PRICES FOR " + dateText);
  con.EndLine();
  con.TabTo(23);
  con.PrintText("PRESS <ENTER> TO SKIP TO NEXT STOCK");
  con.EndLine();
  con.TabTo(23);
  con.PrintText("ENTER <0> TO CORRECT PREVIOUS ENTRY");
  con.EndLine();
  con.EndLine();
  TypePrices(rs, k);
  rs.list.PeriodDates[k] = dateNumber;

  // The indicator update saves the list (after the week's figures, or at
  // once when it was visited earlier in the run).
  UpdateMarketIndicators(rs, true);
  return PriceEntryEnd::Done;
}

}  // namespace tarvex
