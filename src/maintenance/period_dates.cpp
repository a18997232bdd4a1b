#include "maintenance/period_dates.h"

#include "base/conversions.h"
#include "screens/notices.h"
#include "store/date_window.h"

namespace tarvex {

namespace {

constexpr int kResultPause = 1000;

// Writes the prompt, reads a date and checks it; a refusal notice erases
// the answer from where it began.
// A new date (`isNew`) may not lie in the future.
std::optional<float> ReadDate(RunState& rs, const char* prompt, std::string* typed, bool isNew) {
  Console& con = rs.con;
  con.PrintText(prompt);
  const int replyColumn = con.CursorColumn();
  const std::string text = con.ReadLine("");
  if (typed) *typed = text;
  return isNew ? CheckNewDate(rs, text, replyColumn) : CheckDate(rs, text, replyColumn);
}

}  // namespace

void EditPeriodDates(RunState& rs) {
  Console& con = rs.con;
  StockList& sl = rs.list;

  con.MoveCursor(13, 17);
  con.PrintText("Enter date to be corrected in MM/DD/YY format");
  con.EndLine();
  con.MoveCursor(14, 33);
  // A refused date leaves for the main menu with nothing changed: asking
  // again would leave no way out, since the empty answer is refused too.
  const std::optional<float> date = ReadDate(rs, "DATE: ", &rs.LastDateText, false);
  if (!date) return;

  // The first period carrying the date; a later one with the same date
  // keeps it.
  int found = 0;
  const int periods = RoundToWhole(sl.PeriodCount);
  for (int j = 1; j <= periods && found == 0; ++j) {
    if (SameDate(sl.PeriodDates[j], *date)) found = j;
  }

  if (found != 0) {
    con.MoveCursor(16, 26);
    const std::optional<float> corrected = ReadDate(rs, "ENTER CORRECT DATE : ", nullptr, true);
    if (!corrected) return;
    sl.PeriodDates[found] = *corrected;
    con.MoveCursor(17, 30);
    con.PrintText("DATE CHANGE COMPLETE");
    con.EndLine();
  } else {
    con.MoveCursor(17, 33);
    con.Beep();
    con.PrintText("DATE NOT FOUND");
    con.EndLine();
  }
  con.Pause(kResultPause);
}

}  // namespace tarvex
