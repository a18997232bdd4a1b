/*
 * Ties the console's two event keys to the run state; the handlers hold it by reference, so it
 * must outlive them.
 */
#include "app/event_keys.h"

#include "reports/input_list_form.h"

namespace tarvex {

void FormFeedKey(RunState& rs) {
  rs.printer.FormFeed();
  rs.con.MoveCursor(25, 32);
  rs.con.PrintText("FORM FEED SENT");
  rs.con.EndLine();
  rs.con.Beep();
}

void SetUpEventKeys(RunState& rs) {
  rs.con.SetEventHandlers([&rs] { FormFeedKey(rs); }, [&rs] { InputListFormKey(rs); });
}

}  // namespace tarvex
