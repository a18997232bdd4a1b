#include "app/program.h"

#include "app/main_menu.h"
#include "app/start_up.h"
#include "base/failure.h"
#include "run/control_transfers.h"
#include "screens/notices.h"

namespace tarvex {

void RunProgram(RunState& rs) {
  enum class Next { ListSelection, Menu };
  Next next = Next::ListSelection;
  bool started = false;
  bool failed = false;
  FeatureStates features;
  // One loop catches every transfer of control, so that screens which end
  // in the main menu never nest: the stack stays flat however long the run.
  for (;;) {
    try {
      if (!started) {
        started = true;
        StartUp(rs);
      }
      if (next == Next::ListSelection) {
        next = Next::Menu;
        SelectStockList(rs);
      } else {
        // A failure on a price the list file brought in, out of range, is
        // named before the menu shows.
        if (failed) {
          failed = false;
          BadPriceNotice(rs);
        }
        // A feature that returns ends in the menu again.
        ShowMainMenu(rs, features);
      }
    } catch (const ToMainMenu&) {
      next = Next::Menu;
    } catch (const ToListSelection&) {
      next = Next::ListSelection;
    } catch (const RunFailure&) {
      // The main menu's failure handling: abandon the feature, show the menu.
      next = Next::Menu;
      failed = true;
    } catch (const ProgramExit&) {
      return;
    }
  }
}

}  // namespace tarvex
