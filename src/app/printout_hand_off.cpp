#include "app/printout_hand_off.h"

#include <algorithm>
#include <cctype>

#include "base/conversions.h"
#include "devices/printer_command.h"
#include "devices/spool_pages.h"

namespace tarvex {

namespace {

constexpr int kNoteRow = 25;
constexpr int kNotePause = 1500;
// Whether the bytes put anything on paper, not only paper movement.
bool PrintsSomething(const std::string& bytes) { return !SpoolToPages(bytes).empty(); }

std::string Capitals(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// Holds the program for the pause, then blanks the row and puts the cursor back where it was. The
// colour is not restored but left at 7 on 0.
void ShowNote(RunState& rs, const std::string& text, bool beep) {
  Console& con = rs.con;
  const int row = con.CursorRow();
  const int column = con.CursorColumn();
  if (beep) con.Beep();
  con.MoveCursor(kNoteRow, 1, false);
  con.SetColour(14, 0);
  con.PrintText(LeftPart(text, 79));
  con.Pause(kNotePause);
  con.MoveCursor(kNoteRow, 1);
  con.SetColour(7, 0);
  con.PrintText(Blanks(79));
  con.MoveCursor(row, column);
}

}  // namespace

void HandOffPrintout(RunState& rs) {
  // A spool that failed since the last menu is told here, where the menu's
  // failure handling has brought the run; its printout was dropped.
  if (const auto failure = rs.printer.TakeFailure()) {
    rs.printer.TakePrintout();
    ShowNote(rs, "PRINTER NOT READY: " + Capitals(*failure), true);
    return;
  }
  const std::string printout = rs.printer.TakePrintout();
  if (!PrintsSomething(printout)) return;
  if (rs.PrinterCommand.empty()) {
    ShowNote(rs, "PRINTED TO " + rs.printer.SpoolPath().filename().string(), false);
    return;
  }
  // The wait watches the terminal, so that Ctrl-C and the ending signals
  // end the run (and the command) at once.
  const auto wait = [&rs](pollfd* fds, std::size_t count,
                          std::chrono::steady_clock::time_point deadline) {
    return rs.con.WaitOutside(fds, count, deadline);
  };
  const PrinterCommandResult sent =
      RunPrinterCommand(rs.PrinterCommand, printout, rs.PrinterTimeout, wait);
  if (sent.ok) {
    ShowNote(rs, "PRINTED TO " + PrinterName(rs.PrinterCommand), false);
  } else {
    ShowNote(rs, "PRINTER FAILED: " + Capitals(sent.reason), true);
  }
}

}  // namespace tarvex
