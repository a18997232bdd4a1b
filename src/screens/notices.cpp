/*
 * Tells the user about rejected answers, lists without stocks or prices, and failed saves, and
 * checks typed dates. Notices for a rejected reply print, pause, then blank themselves and the
 * reply through EraseNoticeAndReply, so that the question can be answered again. The notices for
 * missing stocks or prices do not return but throw ToMainMenu. The date checks share
 * ShowDateFault: when they give no value, the user has already been told why.
 */
#include "screens/notices.h"

#include <string_view>

#include "base/conversions.h"
#include "base/failure.h"
#include "run/control_transfers.h"
#include "store/date_window.h"
#include "store/price_rule.h"
#include "store/typed_date.h"

namespace tarvex {

namespace {

constexpr int kNoticePause = 1500;
constexpr int kShortPause = 1000;

// Throws by itself because MainMenu returns during a multi-list run, and the feature would then go
// on without its data.
[[noreturn]] void MissingNotice(RunState& rs, const char* text) {
  Console& con = rs.con;
  con.Beep();
  con.TabTo(32);
  con.PrintText(text);
  con.EndLine();
  con.Pause(kNoticePause);
  // The running feature is abandoned with whatever it had not saved.
  throw ToMainMenu{};
}

// Erases a notice on the cursor row from `column`, then `replyWidth`
// columns of the reply on the row above, from `replyColumn`.
void EraseNoticeAndReply(RunState& rs, int column, int noticeWidth, int replyColumn,
                         int replyWidth) {
  Console& con = rs.con;
  // The reply is taken to be one row above the cursor, so a notice must not end its own line
  // before this runs.
  const int replyRow = con.CursorRow() - 1;
  con.MoveCursor(std::nullopt, column, false);
  con.PrintText(Blanks(noticeWidth));
  con.MoveCursor(replyRow, replyColumn);
  con.PrintText(Blanks(replyWidth));
}

}  // namespace

void NoStocksNotice(RunState& rs) { MissingNotice(rs, "NO STOCKS IN LIST"); }

void NoPricesNotice(RunState& rs) { MissingNotice(rs, "NO PRICES IN LIST"); }

void InvalidFormatNotice(RunState& rs, int replyColumn) {
  Console& con = rs.con;
  con.Beep();
  // Every open file is closed: text files belong to the code that opened
  // them and are closed as control leaves it; the printer spool is the one
  // file held for the run, and the next item opens it again.
  rs.printer.Close();
  con.TabTo(34);
  con.PrintText("INVALID FORMAT");
  con.Pause(kNoticePause);
  // Blanks columns 32 to 51, which cover the text in 34 to 47.
  EraseNoticeAndReply(rs, 32, 20, replyColumn, 20);
}

void InvalidDateNotice(RunState& rs, int replyColumn) {
  Console& con = rs.con;
  con.Beep();
  con.TabTo(33);
  con.PrintText("INVALID DATE");
  con.Pause(kNoticePause);
  EraseNoticeAndReply(rs, 32, 20, replyColumn, 20);
  con.MoveCursor(std::nullopt, 1, true);
}

void FutureDateNotice(RunState& rs, int replyColumn) {
  Console& con = rs.con;
  static constexpr std::string_view kText = "DATE IS IN THE FUTURE";
  con.Beep();
  con.TabTo(33);
  con.PrintText(kText);
  con.Pause(kNoticePause);
  // This text has 21 characters, one more than the 20 columns the other notices blank, so its own
  // length is used.
  EraseNoticeAndReply(rs, 33, static_cast<int>(kText.size()), replyColumn, 20);
  con.MoveCursor(std::nullopt, 1, true);
}

// Reads single keys until one is Y or N in either case. A good answer stays on the screen; another
// key is blanked after the notice and the wait starts again.
bool AskYesNo(RunState& rs) {
  Console& con = rs.con;
  for (;;) {
    const Key key = con.WaitKey();
    // Taken before the echo moves the cursor, so that the erasing starts at the echoed key.
    const int replyColumn = con.CursorColumn();
    if (key != kKeyEnter) con.PrintText(key);
    if (key == "Y" || key == "y") return true;
    if (key == "N" || key == "n") return false;

    con.MoveCursor(std::nullopt, std::nullopt, false);
    con.TabTo(35);
    con.PrintText("Y OR N PLEASE");
    con.Pause(kShortPause);
    // A key without a character was echoed as two cells; blank them both.
    const int echoed = key == kKeyEnter ? 1 : Length(key);
    EraseNoticeAndReply(rs, 35, 20, replyColumn, echoed);
    con.MoveCursor(std::nullopt, replyColumn, true);
  }
}

void BadSelectionNotice(RunState& rs, int replyColumn) {
  Console& con = rs.con;
  con.TabTo(30);
  con.PrintText("   BAD SELECTION        ");
  con.Pause(kNoticePause);
  // Columns 30 to 49 cover the words, which stand in 33 to 45; the rest of the notice is blank
  // already.
  EraseNoticeAndReply(rs, 30, 20, replyColumn, 10);
  con.MoveCursor(std::nullopt, 1, true);
}

void BadSelectionNotice(RunState& rs, int replyColumn, const AnswerPlace& answer) {
  Console& con = rs.con;
  BadSelectionNotice(rs, replyColumn);
  // The notice leaves the cursor on the answer's row.
  const int row = con.CursorRow();
  // The notice was written over the row below the answer, so what stood there is put back before
  // the cursor returns to the answer's row.
  con.MoveCursor(row + 1, 1);
  answer.PutBack(con);
  con.MoveCursor(row, 1, true);
}

void DataErrorNotice(RunState& rs) {
  Console& con = rs.con;
  con.MoveCursor(18, 31);
  con.Beep();
  con.PrintText("    DATA ERROR       ");
  con.EndLine();
  con.Pause(kShortPause);
}

void BottomRowNotice(RunState& rs, const std::string& text) {
  Console& con = rs.con;
  con.Beep();
  con.MoveCursor(24, 1, false);
  con.SetColour(14, 0);
  // Blanked first, or a shorter text would leave the end of an older one behind it.
  con.PrintText(Blanks(79));
  con.MoveCursor(24, 1);
  con.PrintText(LeftPart(text, 79));
  con.Pause(kNoticePause);
  // The colour ends as white on black, whatever it was before the call.
  con.SetColour(7, 0);
}

void PassingBottomRowNotice(RunState& rs, const std::string& text) {
  Console& con = rs.con;
  // Read first, because the notice moves the cursor to row 24.
  const int row = con.CursorRow();
  const int column = con.CursorColumn();
  BottomRowNotice(rs, text);
  con.MoveCursor(24, 1);
  con.PrintText(Blanks(79));
  con.MoveCursor(row, column);
}

void BadPriceNotice(RunState& rs) {
  const StockList& sl = rs.list;
  const std::optional<BadPrice> bad = FindBadPrice(sl);
  // Without a bad price nothing is shown.
  if (!bad) return;
  const float date = sl.PeriodDates[bad->period];
  std::string text = "PRICE OUT OF RANGE: LIST " + std::to_string(sl.CurrentList) + ", STOCK " +
                     std::to_string(bad->slot) + " (" + sl.StockNames[bad->slot] + "), PERIOD " +
                     std::to_string(bad->period);
  // The date is added only when it is a real one; the period's number names the place in either
  // case.
  if (IsRealDate(date)) text += " (" + DateText(date) + ")";
  BottomRowNotice(rs, text);
}

void SaveFailedNotice(RunState& rs, const std::exception& failure) {
  BottomRowNotice(rs, "LIST NOT SAVED: " + FailureReason(failure));
}

namespace {

std::optional<float> ShowDateFault(RunState& rs, const TypedDate& typed, int replyColumn) {
  if (!typed.date) {
    if (typed.badFormat) {
      InvalidFormatNotice(rs, replyColumn);
    } else {
      InvalidDateNotice(rs, replyColumn);
    }
  }
  return typed.date;
}

}  // namespace

std::optional<float> CheckDate(RunState& rs, const std::string& text, int replyColumn) {
  return ShowDateFault(rs, ReadTypedDate(rs.list, text), replyColumn);
}

std::optional<float> CheckFileDate(RunState& rs, const std::string& line, int replyColumn) {
  return ShowDateFault(rs, ReadSlashedDate(rs.list, line), replyColumn);
}

std::optional<float> CheckNewDate(RunState& rs, const std::string& text, int replyColumn) {
  const std::optional<float> date = CheckDate(rs, text, replyColumn);
  // Only a date that passed CheckDate is tested, so one answer never brings up two notices.
  if (date && InFuture(*date)) {
    FutureDateNotice(rs, replyColumn);
    return std::nullopt;
  }
  return date;
}

}  // namespace tarvex
