#pragma once
// Where the program draws and reads keys: what the run's situation is, and
// the display of command-line runs. The graphics screen's displays are
// opened by antifleet-screen alone (graphics_opening.h).

#include <memory>
#include <string>

#include "base/display.h"
#include "platform/launch/display_decision.h"

namespace af {

struct DisplayChoice {
    std::unique_ptr<Display> display;  // empty when the choice cannot be honoured
    std::string problem;               // why, for the message before exit status 2
    // false: what the program shows is not seen (headless), or not while it
    // runs (a command-line run's transcript in a file or a pipe)
    bool shown = true;
    // false: a message shown at the end ("Hit any key to return to system")
    // goes with the screen, no key being typed to keep it there: the
    // terminal view's keys from a pipe or a file
    bool messagesStay = true;
};

// The situation the display is planned from (planDisplay): ANTIFLEET_DISPLAY,
// whether a desktop is there, whether standard input and output are
// terminals. `interactive`: the command line is empty.
DisplaySituation readDisplaySituation(bool interactive);

// Command-line runs use the terminal's text mode on standard input and
// output, or a plain transcript when the output is not a terminal; the
// situation says which of the two are terminals.
DisplayChoice openTextConsole(const DisplaySituation& situation);

}  // namespace af
