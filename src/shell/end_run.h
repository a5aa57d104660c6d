#pragma once

#include "shell/display.h"

namespace af {

// Clears the screen, shows forecast.txt of the current folder, takes a key and
// ends the run with exit status 0 (by throwing RunEnded to main).
[[noreturn]] void endRun(Display& display);

// Shows a fatal error's message and "Hit any key to return to system", takes
// a key; main then exits with status 1.
void showFatalError(Display& display, const std::string& message);

}  // namespace af
