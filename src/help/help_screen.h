#pragma once
// The help screen in the menu panel: the help text, a page at a time.

#include "base/display.h"
#include "base/model.h"

namespace af {

// Lines helpTop .. helpTop + 15 on rows 11..26 from column 2, each row
// blanked first so that a shorter line leaves nothing of the one before.
// helpTop must lie in 1..lastHelpTop.
void drawHelpPage(Display& display, int helpTop);

// Runs the help in the menu panel until Esc, from program.helpTop, which
// keeps the place for the next opening; then the menu panel is back.
void showHelp(Program& program, Display& display);

}  // namespace af
