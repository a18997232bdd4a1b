#include "run/control_transfers.h"

namespace tarvex {

void MainMenu(RunState& rs) {
  if (rs.list.AllListsMode) return;
  throw ToMainMenu{};
}

void EndMultiListRun(RunState& rs) {
  rs.list.AllListsMode = false;
  rs.list.SlotOffset = 0;
  // Files are closed by their owners as control unwinds to the menu; the
  // printer spool is closed too, so it is opened afresh for the next item.
  rs.printer.Close();
}

}  // namespace tarvex
