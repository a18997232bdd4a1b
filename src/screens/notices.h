// Notices shared by many screens, the yes/no question and the check of a
// typed date.
//
// Notices that erase a rejected reply blank it from `replyColumn` (where
// the reply began) on the row above the notice.
#pragma once

#include <exception>
#include <optional>
#include <string>

#include "console/answer_place.h"
#include "run/control_transfers.h"
#include "run/run_state.h"

namespace tarvex {

// "NO STOCKS IN LIST" / "NO PRICES IN LIST" with a beep and a pause, then
// the main menu from its start (throws ToMainMenu, also in a multi-list run).
[[noreturn]] void NoStocksNotice(RunState& rs);
[[noreturn]] void NoPricesNotice(RunState& rs);

// Beep, the notice on the cursor row for a pause, then the notice and the
// reply erased. The cursor is left hidden on the reply row.
void InvalidFormatNotice(RunState& rs, int replyColumn);
// As InvalidFormatNotice; the cursor ends visible at column 1 of the reply row.
void InvalidDateNotice(RunState& rs, int replyColumn);
// "DATE IS IN THE FUTURE" where INVALID DATE shows, erased over its whole
// length with the reply; the cursor ends as after InvalidDateNotice.
void FutureDateNotice(RunState& rs, int replyColumn);

// Waits for Y, y, N or n, echoing the key; any other key gets "Y OR N
// PLEASE" for a pause, is erased and the wait goes on. True for Y or y.
bool AskYesNo(RunState& rs);

// "BAD SELECTION" (no beep) for a pause, then erased with 10 columns of the
// reply; the cursor ends visible at column 1 of the reply row.
void BadSelectionNotice(RunState& rs, int replyColumn);
// The same for the answer typed at `answer`: the whole answer goes, however
// long it was (a longer one kept its eleventh character on).
void BadSelectionNotice(RunState& rs, int replyColumn, const AnswerPlace& answer);

// "DATA ERROR" on row 18 with a beep and a pause; the caller goes on.
void DataErrorNotice(RunState& rs);

// A save that did not happen: "LIST NOT SAVED: " and the system's reason in
// capitals ("NO SPACE LEFT ON DEVICE") on row 24 with a beep and a pause;
// the caller's failure handling goes on from there.
void SaveFailedNotice(RunState& rs, const std::exception& failure);

// `text` on row 24 from column 1 (the row blanked first, the text cut to the
// row) in yellow, with a beep and a pause.
void BottomRowNotice(RunState& rs, const std::string& text);

// BottomRowNotice, then row 24 blanked again and the cursor put back where
// it was: a notice that passes while the screen under it goes on.
void PassingBottomRowNotice(RunState& rs, const std::string& text);

// When the list in memory holds a price out of range (a list file can bring
// one in), "PRICE OUT OF RANGE: LIST n, STOCK s (NAME), PERIOD p (date)" on
// row 24 as BottomRowNotice shows it; nothing otherwise.
void BadPriceNotice(RunState& rs);

// Checks a date typed at `replyColumn` in any of the typed forms
// (store/typed_date.h: MM/DD/YY, MM/DD/YYYY, YYYY-MM-DD, ...). Returns it
// as the whole number YYMMDD, or no value after the invalid-format or
// invalid-date notice. The year must lie within the date window
// (1986..2085).
std::optional<float> CheckDate(RunState& rs, const std::string& text, int replyColumn);

// CheckDate for the dated line of a .DAT price file: its month/day/year
// form alone, whatever follows the year ignored.
std::optional<float> CheckFileDate(RunState& rs, const std::string& line, int replyColumn);

// CheckDate for the date of a new period or a corrected period date: a date
// more than a week after today (store/date_window.h) gives no value after
// the future-date notice.
std::optional<float> CheckNewDate(RunState& rs, const std::string& text, int replyColumn);

}  // namespace tarvex
