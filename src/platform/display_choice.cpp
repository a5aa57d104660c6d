/*
 * Picks and opens the display for a run. chooseDisplay gathers environment and terminal facts into
 * a situation, has planDisplay turn them into an ordered list of kinds, and calls open on each
 * until one succeeds. The problem text travels with the choice, so a caller that gets no display
 * can read why.
 */
#include "platform/display_choice.h"

#include <cstdlib>
#include <utility>

#include "platform/display_decision.h"
#include "platform/headless_display.h"
#include "platform/terminal.h"
#include "platform/terminal_view.h"
#include "platform/text_console.h"
#include "platform/window_loader.h"

namespace af {
namespace {

bool set(const char* name) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as not set.
    return value && *value;
}

// The display of one kind on standard input and output; none, with
// `problem` set, when it cannot be opened.
std::unique_ptr<Display> open(DisplayKind kind, std::string& problem) {
    PresenterOpening opening;
    switch (kind) {
        case DisplayKind::textConsole:
            return std::make_unique<TextConsole>(0, 1);
        case DisplayKind::headless:
            return makeHeadlessDisplay(0);
        case DisplayKind::terminalView:
            opening = openTerminalView(0, 1, colourDepthFor(std::getenv("COLORTERM")));
            if (!opening.presenter) problem = "no terminal view: " + opening.problem;
            break;
        case DisplayKind::window:
            opening = openWindow();
            if (!opening.presenter) problem = "no window: " + opening.problem;
            break;
    }
    // Only the terminal view and the window get here; the other two kinds return inside the
    // switch.
    if (!opening.presenter) return nullptr;
    return std::make_unique<GraphicsDisplay>(std::move(opening.presenter));
}

}  // namespace

DisplayChoice chooseDisplay(bool interactive) {
    DisplaySituation situation;
    situation.interactive = interactive;
    const char* asked = std::getenv("ANTIFLEET_DISPLAY");
    situation.asked = asked ? asked : "";
    situation.desktop = set("DISPLAY") || set("WAYLAND_DISPLAY");
    situation.inputTerminal = isTerminal(0);
    situation.outputTerminal = isTerminal(1);

    const DisplayPlan plan = planDisplay(situation);
    DisplayChoice choice;
    choice.problem = plan.problem;
    for (const DisplayKind kind : plan.tries) {
        // A failed window or terminal view overwrites the message before it, so the latest reason
        // remains; with no tries, the plan's own problem stays.
        choice.display = open(kind, choice.problem);
        if (choice.display) {
            // An earlier kind may have failed and left its message.
            choice.problem.clear();
            choice.shown = seenOn(kind, situation.outputTerminal);
            break;
        }
    }
    return choice;
}

}  // namespace af
