#include "analysis/market_indicators.h"

#include <optional>

#include "advice/indicator_scoring.h"
#include "advice/market_reading.h"
#include "base/conversions.h"
#include "base/failure.h"
#include "console/answer_place.h"
#include "run/control_transfers.h"
#include "screens/menu_screen.h"
#include "session/list_load_save.h"

namespace tarvex {

namespace {

constexpr int kPromptRow = 12;
constexpr int kPromptColumn = 21;
constexpr int kAnswerColumn = 57;  // every prompt is 36 characters long

constexpr const char* kIndexPrompt = "INVESTOR'S DAILY 6000 (FRI. CLOSE): ";

// Asks at the prompt position until the answer is accepted. A refused
// answer is asked for again at once, without a word; what was typed is
// erased first (the window's frame it ran over put back).
template <typename Accept>
float Ask(Console& con, const char* prompt, Accept accept) {
  for (;;) {
    con.MoveCursor(kPromptRow, kAnswerColumn);
    const AnswerPlace answer(con);
    con.MoveCursor(kPromptRow, kPromptColumn);
    const std::string line = con.ReadLine(prompt);
    if (const std::optional<float> value = accept(line)) return *value;
    answer.PutBackAnswer(con, static_cast<int>(line.size()));
  }
}

// Erases the previous answer, then asks for a figure of at least `least`.
float AskNext(Console& con, const char* prompt, float least) {
  con.MoveCursor(kPromptRow, kAnswerColumn);
  con.PrintText(Blanks(8));
  return Ask(con, prompt, [least](const std::string& line) { return AcceptFigure(line, least); });
}

void ShowUpdateScreen(RunState& rs) {
  static const MenuScreen kUpdateScreen{
      {{2, 25, "UPDATE STOCK MARKET INDICATORS"}, {5, 25, "ENTER 0 TO SHOW PREVIOUS ANALYSIS"}},
      {}};
  rs.con.SetColour(7, 0);
  rs.con.ClearScreen();
  // The figures are asked for in the window, each at its own place.
  DrawMenuScreen(rs, kUpdateScreen);
}

}  // namespace

void UpdateMarketIndicators(RunState& rs, bool priceEntry) {
  // A price entry after the update screen was shown in this run only saves.
  if (rs.IndicatorUpdateDone && priceEntry) {
    SaveList(rs);
    return;
  }
  rs.IndicatorUpdateDone = true;
  ShowUpdateScreen(rs);

  Console& con = rs.con;
  MarketFigures f;
  f.index = Ask(con, kIndexPrompt, AcceptIndexValue);
  if (f.index == 0) {
    // The previous analysis only: the readings do not change. After a price
    // entry the prices just typed are saved all the same.
    ShowBullBearChart(rs);
    if (priceEntry) {
      SaveList(rs);
      return;
    }
    MainMenu(rs);
    return;
  }
  f.putCall = AskNext(con, "PUT/CALL PRICE PREMIUM (0 to 2.0):  ", kLeastPutCall);
  f.peRatio = AskNext(con, "ENTER DOW INDUSTRIALS P/E RATIO :   ", kLeastPeRatio);
  f.primeRate = AskNext(con, "PRIME RATE (8 for 8%)               ", kLeastPrimeRate);
  f.discountRate = AskNext(con, "FED DISCOUNT RATE (5.5 for 5.5%):   ", kLeastDiscountRate);
  f.billRate = AskNext(con, "3 MONTH T-BILL RATE (6 for 6.0%):   ", kLeastBillRate);
  f.muniRate = AskNext(con, "TAX EXEMPT MUNI BOND RATE:          ", kLeastMuniRate);

  // The scores and the history as `tarvex indicators` adds them.
  AddMarketReading(rs.list, f, rs.IndexMoveScore);
  rs.ArchiveChanges.MarkReading();

  ShowBullBearChart(rs);
  SaveList(rs);
}

}  // namespace tarvex
