#include "platform/launch/display_decision.h"

namespace af {
namespace {

// A value from outside as it may be shown on a terminal: printable ASCII as
// it is, every other byte (an escape sequence would act on the terminal) and
// the backslash and quote as \xHH.
std::string shownSafely(std::string_view value) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string shown;
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '\\' && c != '"') {
            shown += c;
        } else {
            shown += "\\x";
            shown += hex[byte >> 4];
            shown += hex[byte & 0xF];
        }
    }
    return shown;
}

}  // namespace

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
        // cannot open. A terminal that cannot show the view (its encoding
        // unknown) is told so: on it a run shown nowhere would seem to hang.
        if (situation.desktop) plan.tries.push_back(DisplayKind::window);
        if (situation.inputTerminal && situation.outputTerminal)
            plan.tries.push_back(DisplayKind::terminalView);
        else
            plan.tries.push_back(DisplayKind::headless);
    } else {
        plan.problem = "ANTIFLEET_DISPLAY must be window, terminal or none, not \"" +
                       shownSafely(situation.asked) + "\"";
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

bool messagesStayOn(DisplayKind kind, bool inputTerminal) {
    return kind != DisplayKind::terminalView || inputTerminal;
}

}  // namespace af
