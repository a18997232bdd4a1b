#include "session/notices.h"

#include <cstdint>
#include <string_view>
#include <cstring>

#include "base/conversions.h"
#include "base/failure.h"
#include "session/control_transfers.h"
#include "store/date_window.h"
#include "store/price_rule.h"

namespace tarvex {

namespace {

constexpr int kNoticePause = 1500;
constexpr int kShortPause = 1000;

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
  const int replyRow = con.CursorRow() - 1;
  con.MoveCursor(std::nullopt, column, false);
  con.PrintText(Blanks(noticeWidth));
  con.MoveCursor(replyRow, replyColumn);
  con.PrintText(Blanks(replyWidth));
}

// The stored two-digit year of the text after the second slash: its
// digits, blanks before them skipped. One or two digits are the stored year
// itself; four digits are a year of the date window, 1986..2085. No digit,
// three digits, five or more, or four outside the window: no year.
std::optional<std::int32_t> TypedYear(std::string_view rest) {
  std::size_t start = 0;
  while (start < rest.size() && rest[start] == ' ') ++start;
  std::size_t end = start;
  while (end < rest.size() && rest[end] >= '0' && rest[end] <= '9') ++end;
  const std::size_t count = end - start;
  if (count == 0 || count == 3 || count > 4) return std::nullopt;
  int value = 0;
  for (std::size_t k = start; k < end; ++k) value = value * 10 + (rest[k] - '0');
  if (count <= 2) return value;
  return TwoDigitYear(value);
}

}  // namespace

void ShowStockOverview(RunState& rs) {
  Console& con = rs.con;
  const auto& names = rs.list.StockNames;
  for (int i = 1; i <= 10; ++i) {
    con.TabTo(5);
    con.PrintNumber(i);
    con.PrintText(names[i]);
    con.TabTo(30);
    con.PrintNumber(i + 10);
    con.PrintText(names[i + 10]);
    con.TabTo(55);
    con.PrintNumber(i + 20);
    con.PrintText(names[i + 20]);
    con.EndLine();
  }
}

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
  EraseNoticeAndReply(rs, 33, static_cast<int>(kText.size()), replyColumn, 20);
  con.MoveCursor(std::nullopt, 1, true);
}

bool AskYesNo(RunState& rs) {
  Console& con = rs.con;
  for (;;) {
    const Key key = con.WaitKey();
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
  EraseNoticeAndReply(rs, 30, 20, replyColumn, 10);
  con.MoveCursor(std::nullopt, 1, true);
}

void DataErrorNotice(RunState& rs) {
  Console& con = rs.con;
  con.MoveCursor(18, 31);
  con.Beep();
  con.PrintText("    DATA ERROR       ");
  con.EndLine();
  con.Pause(kShortPause);
}

std::string FailureReason(const std::exception& failure) {
  if (const auto* file = dynamic_cast<const FileFailure*>(&failure)) {
    return UpperCase(std::strerror(file->error));
  }
  return UpperCase(failure.what());
}

void BottomRowNotice(RunState& rs, const std::string& text) {
  Console& con = rs.con;
  con.Beep();
  con.MoveCursor(24, 1, false);
  con.SetColour(14, 0);
  con.PrintText(Blanks(79));
  con.MoveCursor(24, 1);
  con.PrintText(LeftPart(text, 79));
  con.Pause(kNoticePause);
  con.SetColour(7, 0);
}

void BadPriceNotice(RunState& rs) {
  const StockList& sl = rs.list;
  const std::optional<BadPrice> bad = FindBadPrice(sl);
  if (!bad) return;
  const float date = sl.PeriodDates[bad->period];
  std::string text = "PRICE OUT OF RANGE: LIST " + std::to_string(sl.CurrentList) +
                     ", STOCK " + std::to_string(bad->slot) + " (" + sl.StockNames[bad->slot] +
                     "), PERIOD " + std::to_string(bad->period);
  if (IsRealDate(date)) text += " (" + DateText(date) + ")";
  BottomRowNotice(rs, text);
}

void SaveFailedNotice(RunState& rs, const std::exception& failure) {
  BottomRowNotice(rs, "LIST NOT SAVED: " + FailureReason(failure));
}

std::optional<float> CheckDate(RunState& rs, const std::string& text, int replyColumn) {
  const int i = FindText(1, text, "/");
  const int j = i == 0 ? 0 : FindText(i + 1, text, "/");
  if (j == 0) {
    InvalidFormatNotice(rs, replyColumn);
    return std::nullopt;
  }
  const float month = TextToNumber(LeftPart(text, i - 1));
  const float day = TextToNumber(MidPart(text, i + 1, j - i - 1));
  const std::optional<std::int32_t> year = TypedYear(MidPart(text, j + 1));

  // A month with a fraction would spill into the day digits (12.4 -> day 71).
  if (month < 1 || month > 12 || month != Floor(month)) {
    InvalidDateNotice(rs, replyColumn);
    return std::nullopt;
  }
  if (day < 1 || day > rs.list.DaysInMonth[RoundToWhole(month)] || !year) {
    InvalidDateNotice(rs, replyColumn);
    return std::nullopt;
  }
  // A day with a fraction (20.5) lies within the month and drops it here.
  const std::int32_t yearPart = *year * 10000;
  return static_cast<float>(Floor(yearPart + static_cast<double>(month) * 100 + day));
}

std::optional<float> CheckNewDate(RunState& rs, const std::string& text, int replyColumn) {
  const std::optional<float> date = CheckDate(rs, text, replyColumn);
  if (date && InFuture(*date)) {
    FutureDateNotice(rs, replyColumn);
    return std::nullopt;
  }
  return date;
}

}  // namespace tarvex
