#include "platform/launch/display_decision.h"

namespace af {

DisplayPlan planDisplay(const DisplaySituation& situation) {
    DisplayPlan plan;
    if (!situation.interactive) {
        plan.tries = {DisplayKind::textConsole};
    } else if (situation.asked == "none") {
        plan.tries = {DisplayKind::headless};
    } else if (situation.asked == "terminal") {
        plan.tries = {DisplayKind::terminalView};
    } else if (situation.asked == "window") {
        plan.tries = {DisplayKind::window};
    } else if (situation.asked.empty()) {
        // The window when a desktop is there, else the terminal view on a
        // terminal, else nothing shown; each step down when the one before
        // cannot open.
        if (situation.desktop) plan.tries.push_back(DisplayKind::window);
        if (situation.inputTerminal && situation.outputTerminal)
            plan.tries.push_back(DisplayKind::terminalView);
        plan.tries.push_back(DisplayKind::headless);
    } else {
        plan.problem = "ANTIFLEET_DISPLAY must be window, terminal or none, not \"" +
                       std::string(situation.asked) + "\"";
    }
    return plan;
}

bool needsScreenProgram(const DisplayPlan& plan) {
    for (const DisplayKind kind : plan.tries)
        if (kind != DisplayKind::textConsole) return true;
    return false;
}

bool seenOn(DisplayKind kind, bool outputTerminal) {
    switch (kind) {
        case DisplayKind::headless:
            return false;
        case DisplayKind::textConsole:
            return outputTerminal;
        case DisplayKind::terminalView:
        case DisplayKind::window:
            return true;
    }
    return true;
}

}  // namespace af
