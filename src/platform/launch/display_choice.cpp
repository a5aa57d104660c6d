#include "platform/launch/display_choice.h"

#include <cstdlib>

#include "platform/launch/display_decision.h"
#include "platform/launch/graphics_opening.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/terminal_encoding.h"
#include "platform/terminal/text_console.h"

namespace af {
namespace {

bool set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// The display of one kind on standard input and output; none, with
// `problem` set, when it cannot be opened.
std::unique_ptr<Display> open(DisplayKind kind, char* const* commandLine, std::string& problem) {
    if (kind == DisplayKind::textConsole)
        return std::make_unique<TextConsole>(0, 1, textConsoleEncoding(localeFacts()));
    return openGraphicsDisplay(kind, commandLine, problem);
}

}  // namespace

DisplayChoice chooseDisplay(bool interactive, char* const* commandLine) {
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
        choice.display = open(kind, commandLine, choice.problem);
        if (choice.display) {
            choice.problem.clear();
            choice.shown = seenOn(kind, situation.outputTerminal);
            break;
        }
    }
    return choice;
}

}  // namespace af
