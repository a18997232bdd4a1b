#include "prices/price_correction.h"

#include <optional>
#include <string>

#include "base/conversions.h"
#include "base/failure.h"
#include "console/answer_place.h"
#include "prices/typed_price.h"
#include "run/control_transfers.h"
#include "screens/notices.h"
#include "session/list_load_save.h"
#include "store/list_counts.h"

namespace tarvex {

namespace {

constexpr int kStockReplyColumn = 52;

// One slot of the table: number, 10 characters of the name and, when the
// stock has one, its price at `priceColumn`.
void ShowSlot(RunState& rs, int slot, int period, int priceColumn) {
  Console& con = rs.con;
  const StockList& sl = rs.list;
  con.PrintNumber(slot);
  con.PrintText(LeftPart(sl.StockNames[slot], 10));
  const float price = sl.PriceTable[slot][period];
  if (price > 0) {
    con.PrintPrice(priceColumn, "###.##", price);
  }
}

void ShowTable(RunState& rs, int period) {
  Console& con = rs.con;
  con.ClearScreen();
  con.TabTo(23);
  con.PrintText("EDIT STOCK PRICES FOR: " + rs.LastDateText);
  con.EndLine();
  con.EndLine();
  for (int i = 1; i <= 10; ++i) {
    ShowSlot(rs, i, period, 19);
    con.TabTo(26);
    ShowSlot(rs, i + 10, period, 45);
    con.TabTo(53);
    ShowSlot(rs, i + 20, period, 70);
    con.EndLine();
  }
}

// The stock to edit, or 0 when the user leaves with ENTER.
int SelectStock(RunState& rs, int stocks) {
  Console& con = rs.con;
  for (;;) {
    con.MoveCursor(15, 25);
    con.PrintText("SELECT STOCK TO BE EDITED:");
    con.MoveCursor(std::nullopt, std::nullopt, true);
    const AnswerPlace place(con);
    const std::string answer = con.ReadField(" ", false);
    if (answer.empty()) return 0;
    const float s = TextToNumber(answer);
    if (s < 0 || s > stocks || RoundToWhole(s) == 0) {
      BadSelectionNotice(rs, kStockReplyColumn, place);
      continue;
    }
    return RoundToWhole(s);
  }
}

// Y (true) or N (false) to "EDIT FOR SPLIT (Y/N)? ".
bool AskSplit(RunState& rs) {
  Console& con = rs.con;
  con.MoveCursor(17, 30, false);
  con.PrintText(Blanks(50));
  con.EndLine();
  con.MoveCursor(17, 20, false);
  con.PrintText("EDIT FOR SPLIT (Y/N)? ");
  con.MoveCursor(std::nullopt, std::nullopt, true);
  return AskYesNo(rs);
}

void EraseFactorLine(Console& con) {
  con.MoveCursor(19, 10);
  con.PrintText(Blanks(60));
  con.EndLine();
}

struct SplitFactor {
  float a;  // a for b: prices are multiplied by b and divided by a
  float b;
};

// The factor "a,b", read until one is usable; no value for an empty line.
// Both numbers must be above 0: a first number of 0 would divide by zero,
// a second of 0 would wipe the history and a negative one would make the
// prices negative.
std::optional<SplitFactor> ReadSplitFactor(RunState& rs) {
  Console& con = rs.con;
  for (;;) {
    con.MoveCursor(19, 10);
    con.PrintText(Blanks(65));
    con.EndLine();
    con.MoveCursor(19, 12);
    con.PrintText("ENTER SPLIT FACTOR USING A COMMA (E.G. 3 FOR 2 AS 3,2): ");
    const int replyColumn = con.CursorColumn();
    con.MoveCursor(std::nullopt, std::nullopt, true);
    const AnswerPlace place(con);
    const std::string line = con.ReadLine("");
    if (line.empty()) return std::nullopt;
    const int comma = FindText(1, line, ",");
    const SplitFactor f{comma == 0 ? 0 : TextToNumber(LeftPart(line, comma - 1)),
                        comma == 0 ? 0 : TextToNumber(MidPart(line, comma + 1))};
    if (!(f.a > 0 && f.b > 0)) {
      // The notice erases 20 columns; a longer answer goes whole (it ran
      // past the row's end onto the next).
      InvalidFormatNotice(rs, replyColumn);
      const int row = con.CursorRow();
      const int column = con.CursorColumn();
      place.PutBackAnswer(con, static_cast<int>(line.size()));
      con.MoveCursor(row, column);
      continue;
    }
    return f;
  }
}

// Asks for the factor and its confirmation, then adjusts periods 1..period
// of the stock. False when the user goes back to the split question.
bool AdjustForSplit(RunState& rs, int slot, int period) {
  Console& con = rs.con;
  for (;;) {
    const std::optional<SplitFactor> f = ReadSplitFactor(rs);
    if (!f) {
      EraseFactorLine(con);
      return false;
    }
    con.MoveCursor(21, 10);
    con.PrintText("CONFIRM SPLIT: ");
    con.PrintNumber(f->a);
    con.PrintText(" FOR ");
    con.PrintNumber(f->b);
    con.PrintText(" (Y/N): ");
    con.MoveCursor(std::nullopt, std::nullopt, true);
    if (!AskYesNo(rs)) {
      con.MoveCursor(21, 30);
      con.PrintText(Blanks(40));
      con.EndLine();
      EraseFactorLine(con);
      continue;
    }
    rs.PricesChanged = true;
    StockList& sl = rs.list;
    auto& prices = sl.PriceTable[slot];
    for (int p = period; p >= 1; --p) {
      prices[p] = Store(Divide(static_cast<double>(prices[p]) * f->b, f->a));
      rs.ArchiveChanges.Mark(sl.StockNames[slot], sl.PeriodDates[p], PriceSource::kSplit);
    }
    // The archived weeks before the list's first period are scaled alike.
    rs.ArchiveChanges.MarkSplit(sl.StockNames[slot], f->a, f->b);
    return true;
  }
}

// A new price for the stock in the period. False when ENTER changes nothing.
bool CorrectPrice(RunState& rs, int slot, int period) {
  Console& con = rs.con;
  StockList& sl = rs.list;
  std::string answer;
  std::optional<float> price;
  for (;;) {
    con.MoveCursor(19, 20);
    con.PrintText("ENTER NEW PRICE FOR " + sl.StockNames[slot] + ":");
    con.MoveCursor(std::nullopt, std::nullopt, true);
    const AnswerPlace place(con);
    answer = con.ReadField(" ", false);
    if (answer.empty()) break;
    price = TypedPrice(rs, answer, place);
    if (price) break;
  }
  if (answer.empty()) {
    con.MoveCursor(std::nullopt, std::nullopt, false);
    con.MoveCursor(19, 20);
    con.PrintText(Blanks(50));
    con.EndLine();
    con.MoveCursor(17, 20);
    con.PrintText(Blanks(50));
    con.EndLine();
    return false;
  }
  rs.PricesChanged = true;
  sl.PriceTable[slot][period] = *price;
  rs.ArchiveChanges.Mark(sl.StockNames[slot], sl.PeriodDates[period], PriceSource::kCorrected);
  return true;
}

// The split question and what follows it; true when a price changed.
bool EditStock(RunState& rs, int slot, int period) {
  for (;;) {
    if (!AskSplit(rs)) return CorrectPrice(rs, slot, period);
    if (AdjustForSplit(rs, slot, period)) return true;
  }
}

}  // namespace

void EditPeriodPrices(RunState& rs, int period) {
  const int stocks = WholeStockCount(rs.list);
  for (;;) {
    ShowTable(rs, period);
    // The table is drawn again only after a change.
    for (;;) {
      const int slot = SelectStock(rs, stocks);
      if (slot == 0) {
        if (rs.PricesChanged) {
          SaveList(rs);
        } else {
          MainMenu(rs);
        }
        return;
      }
      if (EditStock(rs, slot, period)) break;
    }
  }
}

}  // namespace tarvex
