#pragma once
// The graphics screen's displays (window, terminal view, headless) are
// opened by one of two sources, chosen when a program is linked:
// graphics_opening.cpp opens them in this process; graphics_handover.cpp,
// linked into the program built as one static file for quick command-line
// runs, hands the run over to the program built with them
// (antifleet-screen), which starts again with the same command line.

#include <memory>
#include <string>

#include "base/display.h"
#include "platform/launch/display_decision.h"

namespace af {

// The display of one graphics kind on standard input and output; none, with
// `problem` set, when it cannot be opened. `commandLine` is main's argv.
std::unique_ptr<Display> openGraphicsDisplay(DisplayKind kind, char* const* commandLine,
                                             std::string& problem);

}  // namespace af
