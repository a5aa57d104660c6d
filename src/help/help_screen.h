#pragma once
// Drawing of the help page in the menu panel.

#include "shell/display.h"

namespace af {

// Lines helpTop .. helpTop + 15 on rows 11..26 from column 2, each row
// blanked first so that a shorter line leaves nothing of the one before.
// helpTop must lie in 1..lastHelpTop.
void drawHelpPage(Display& display, int helpTop);

}  // namespace af
