#include "maintenance/edit_menu.h"

namespace tarvex {

// Not built yet: the choice returns to the main menu at once.
void EditMenu(RunState&) {}

}  // namespace tarvex
