#pragma once
// The design dialogue: for every complete enemy row, the request typed on
// the screen ("Speed=", "Ver_def=", "Ver_at=", "M="), the design search, the
// verdict. Rows 1 to 20 of the screen only, so it
// fits a 25-row text screen as well as the 30-row graphics one.

#include "base/display.h"
#include "base/model.h"

namespace af {

// Walks enemy rows 1 to 19 and stores each design in the anti-ship row of
// the same number; -1 at a prompt leaves that ship. Rows the formulas have
// no result for are named with the reason and not asked.
void runDesignDialogue(Program& program, Display& display);

}  // namespace af
