#pragma once

#include "base/display.h"

namespace af {

// The last stage of every run that is not stopped: clears the screen, shows
// forecast.txt of the current folder and takes a key.
void endRun(Display& display);

// Shows a fatal error's message and "Hit any key to return to system", takes
// a key; main then exits with status 1.
void showFatalError(Display& display, const std::string& message);

}  // namespace af
