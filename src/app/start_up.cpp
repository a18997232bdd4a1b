#include "app/start_up.h"

#include "app/event_keys.h"
#include "base/conversions.h"
#include "base/failure.h"
#include "run/control_transfers.h"
#include "screens/notices.h"
#include "screens/window_presets.h"
#include "session/list_load_save.h"
#include "store/save_leftovers.h"

namespace tarvex {

void StartUp(RunState& rs) {
  rs.list.FillConstantTables();
  Console& con = rs.con;
  // A terminal has one text mode and no function-key texts or key-label
  // line: clearing the screen in white on black is all there is to set up.
  con.ClearScreen();
  con.SetColour(7, 0);
  SetUpEventKeys(rs);
  con.EnableF1();
  con.EnableF2();

  if (RecoverSaveLeftovers(rs.dir).lists == SaveRecovery::PutBack) {
    BottomRowNotice(rs, "AN INTERRUPTED SAVE WAS UNDONE - THE LISTS ARE AS BEFORE IT");
    con.SetColour(7, 0);
  }

  DrawPresetWindow(con, TitleWindow());
  con.MoveCursor(10, 30);
  con.PrintText("       TARVEX       ");
  con.MoveCursor(11, 27);
  con.PrintText(kVersionBanner);
  con.MoveCursor(std::nullopt, std::nullopt, false);
  con.Pause(3000);

  con.ClearScreen();
  rs.FirstDisplay = true;
  con.SetColour(14, 0);
  con.MoveCursor(10, 35);
  con.PrintText("TARVEX");
}

void SelectStockList(RunState& rs) {
  Console& con = rs.con;
  if (!rs.FirstDisplay) {
    con.ClearScreen();
  } else {
    rs.FirstDisplay = false;
  }
  con.SetColour(7, 0);
  con.MoveCursor(16, 21);
  con.PrintText("Press key F2 to print stock input list");
  con.TabTo(21);
  con.PrintText("YOU ARE PRESENTLY IN STOCK LIST # ");
  con.PrintNumber(rs.list.CurrentList);
  con.EndLine();
  con.EnableF2();
  con.TabTo(21);
  con.PrintText("WHICH STOCK LIST DO YOU WANT (1,2,OR 3) ");
  for (;;) {
    const Key key = con.WaitKey();
    con.PrintText(key);
    if (key == kKeyEnter) return;
    // A key without a character was echoed as two cells: both go.
    const int echoed = Length(key);
    const int c = con.CursorColumn() - echoed;
    const float value = TextToNumber(key);
    if (value < 1 || value > 3) {
      con.MoveCursor(std::nullopt, c, false);
      con.PrintText(Blanks(echoed));
      con.MoveCursor(std::nullopt, c, true);
      continue;
    }
    rs.list.CurrentList = RoundToWhole(value);
    LoadList(rs);
    return;
  }
}

namespace {

// Before the end, a list with changes its file does not hold is offered
// for saving: Y saves (a save that fails, or a list question answered
// with no list, goes back to the main menu instead), N ends without it.
void OfferUnsavedChanges(RunState& rs) {
  if (!ListHasUnsavedChanges(rs)) return;
  Console& con = rs.con;
  con.MoveCursor(24, 1, false);
  con.SetColour(7, 0);
  con.PrintText(Blanks(79));
  con.MoveCursor(24, 20, true);
  con.SetColour(14, 0);
  con.PrintText("LIST " + std::to_string(rs.list.CurrentList) +
                " HAS UNSAVED CHANGES - SAVE (Y/N)? ");
  con.SetColour(7, 0);
  if (!AskYesNo(rs)) return;
  if (!SaveListAndStay(rs)) throw ToMainMenu{};
}

}  // namespace

void ExitProgram(RunState& rs) {
  OfferUnsavedChanges(rs);
  // No function-key texts to restore on a terminal; the backend gives the
  // terminal back in its own state when the program ends.
  rs.con.ClearScreen();
  rs.con.Present();
  throw ProgramExit{};
}

}  // namespace tarvex
