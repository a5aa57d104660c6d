#pragma once
// Which display a run gets, from what was asked for and what the machine
// offers. Apart from the opening of displays so that the whole table is
// tested without a terminal or a desktop.

#include <string>
#include <string_view>
#include <vector>

namespace af {

enum class DisplayKind {
    textConsole,   // command-line runs: text mode, or a transcript
    headless,      // the graphics screen shown nowhere, keys from standard input
    terminalView,  // the graphics screen drawn in the terminal
    window,        // the graphics screen in an SDL2 window
};

struct DisplaySituation {
    bool interactive = true;      // an empty command line
    std::string_view asked;       // ANTIFLEET_DISPLAY, empty when unset
    bool desktop = false;         // DISPLAY or WAYLAND_DISPLAY set
    bool inputTerminal = false;   // standard input is a terminal
    bool outputTerminal = false;  // standard output is a terminal
};

struct DisplayPlan {
    // Opened in this order until one opens. When the last one cannot be
    // opened the run cannot be shown as asked (exit status 2).
    std::vector<DisplayKind> tries;
    // Set, with no tries, for an ANTIFLEET_DISPLAY that names no display.
    std::string problem;
};

DisplayPlan planDisplay(const DisplaySituation& situation);

// Whether the plan opens the graphics screen (any kind but the text
// console), which antifleet-screen shows (handover.h), but for the terminal
// view alone (terminal_opening.h).
bool needsScreenProgram(const DisplayPlan& plan);

// Whether what the program shows on `kind` is seen while it runs: not on the
// headless display, nor in a transcript written to a file or a pipe.
bool seenOn(DisplayKind kind, bool outputTerminal);

// Whether a message shown at the end ("Hit any key to return to system")
// stays until a key is typed: not on the terminal view whose keys come from
// a pipe or a file, whose screen goes with the run at once.
bool messagesStayOn(DisplayKind kind, bool inputTerminal);

}  // namespace af
