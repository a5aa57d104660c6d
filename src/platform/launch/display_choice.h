#pragma once
// The one place that decides where the program draws and reads keys.

#include <memory>
#include <string>

#include "base/display.h"

namespace af {

struct DisplayChoice {
    std::unique_ptr<Display> display;  // empty when the choice cannot be honoured
    std::string problem;               // why, for the message before exit status 2
    // false: what the program shows is not seen (headless), or not while it
    // runs (a command-line run's transcript in a file or a pipe)
    bool shown = true;
};

// Command-line runs use the terminal's text mode (or a plain transcript when
// the output is not a terminal). Interactive runs use the graphics screen,
// shown where ANTIFLEET_DISPLAY says (window, terminal or none) or, without
// it, in the best place available. `commandLine` is main's argv, with which
// a program that cannot show the graphics screen itself starts the one that
// can (graphics_opening.h).
DisplayChoice chooseDisplay(bool interactive, char* const* commandLine);

}  // namespace af
