#include "maintenance/eps_timeliness.h"

#include "base/conversions.h"
#include "base/failure.h"
#include "console/answer_place.h"
#include "screens/menu_screen.h"
#include "session/list_load_save.h"

namespace tarvex {

namespace {

constexpr int kEpsRow = 11;
constexpr int kTimelinessRow = 12;
constexpr int kPromptColumn = 19;
constexpr int kTimelinessColumn = 25;
constexpr int kPromptWidth = 46;
constexpr int kAgainRow = 22;
constexpr int kAgainColumn = 34;

// The letter of a stored timeliness; 0 (not entered) shows as nothing.
const std::string& TimelinessLetter(const StockList& sl, float timeliness) {
  const int t = RoundToWhole(timeliness);
  if (t < 0 || t > 5) throw RunFailure("Subscript out of range");
  return sl.TimelinessLetters[t];
}

void EnterAgain(Console& con) {
  con.MoveCursor(kAgainRow, kAgainColumn);
  con.PrintText("ENTER AGAIN");
  con.EndLine();
  con.Beep();
}

// Asks for the EPS rank of stock i until ENTER keeps it or a value in
// 1..99 is typed; the value is stored as typed, fractions included.
void EnterEps(RunState& rs, int i) {
  Console& con = rs.con;
  StockList& sl = rs.list;
  for (;;) {
    con.MoveCursor(kEpsRow, kPromptColumn);
    con.PrintText(Blanks(kPromptWidth));
    con.EndLine();
    con.MoveCursor(kEpsRow, kPromptColumn);
    con.PrintText("ENTER EPS FOR ");
    con.SetColour(0, 7);
    con.PrintText(sl.StockNames[i]);
    con.SetColour(7, 0);
    con.PrintText(":");
    con.PrintNumber(sl.EpsRank[i]);
    con.PrintText("NEW: ");
    const AnswerPlace answer(con);
    const std::string line = con.ReadLine("");
    if (line.empty()) return;

    const float before = sl.EpsRank[i];
    sl.EpsRank[i] = TextToNumber(line);
    if (sl.EpsRank[i] >= 1 && sl.EpsRank[i] <= 99) return;
    // Not a number converts to 0 and is refused here too. The answer goes
    // also where it ran past the prompt's row of blanks (the window's frame).
    answer.PutBackAnswer(con, static_cast<int>(line.size()));
    EnterAgain(con);
    sl.EpsRank[i] = before;
  }
}

// Asks for the timeliness of stock i: a letter A..E in either case (only
// the first character counts), stored as 5 for A down to 1 for E.
void EnterTimeliness(RunState& rs, int i) {
  Console& con = rs.con;
  StockList& sl = rs.list;
  bool clearRow = true;
  for (;;) {
    if (clearRow) {
      con.MoveCursor(kTimelinessRow, kPromptColumn);
      con.PrintText(Blanks(kPromptWidth));
    }
    con.MoveCursor(kTimelinessRow, kTimelinessColumn);
    con.PrintText("ENTER TIMELINESS: ");
    con.PrintText(TimelinessLetter(sl, sl.Timeliness[i]));
    con.PrintText("  NEW: ");
    const AnswerPlace answer(con);
    const std::string line = UpperCase(con.ReadLine(""));
    // Removes an "ENTER AGAIN" of this stock's EPS or timeliness.
    con.MoveCursor(kAgainRow, kAgainColumn);
    con.PrintText(Blanks(17));
    con.EndLine();
    if (line.empty()) return;

    // A refused answer goes before the prompt comes again.
    const int typed = static_cast<int>(line.size());
    if (TextToNumber(line) != 0) {
      // A number is no grade: a beep and the same prompt over the old one.
      answer.PutBackAnswer(con, typed);
      con.Beep();
      clearRow = false;
      continue;
    }
    const float before = sl.Timeliness[i];
    sl.Timeliness[i] = static_cast<float>(70 - CharCode(line));
    if (sl.Timeliness[i] >= 1 && sl.Timeliness[i] <= 5) return;
    answer.PutBackAnswer(con, typed);
    EnterAgain(con);
    sl.Timeliness[i] = before;
    clearRow = true;
  }
}

}  // namespace

void EnterEpsAndTimeliness(RunState& rs) {
  static const MenuScreen kEntryScreen{{{4, 23, "PRESS <ENTER> TO KEEP SAME VALUE"}}, {}};
  rs.con.ClearScreen();
  // Each stock's figures are asked for in the window.
  DrawMenuScreen(rs, kEntryScreen);

  const int count = RoundToWhole(rs.list.StockCount);
  for (int i = 1; i <= count; ++i) {
    EnterEps(rs, i);
    EnterTimeliness(rs, i);
  }
  SaveList(rs);
}

}  // namespace tarvex
