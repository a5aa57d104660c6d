#pragma once

#include <string>
#include <string_view>

#include "base/display.h"

namespace af {

// The last stage of every run that is not stopped: clears the screen, shows
// forecast.txt of the current folder and takes a key. A `note` (why the run
// has no result) stands on the line after the forecast, where it is read
// before that key.
void endRun(Display& display, std::string_view note = {});

// Shows a fatal error's message and "Hit any key to return to system", takes
// a key; main then exits with status 1.
void showFatalError(Display& display, const std::string& message);

}  // namespace af
