#include "platform/display_choice.h"

#include <cstdlib>
#include <string_view>

#include "platform/headless_display.h"
#include "platform/terminal.h"
#include "platform/terminal_view.h"
#include "platform/text_console.h"

namespace af {
namespace {

std::unique_ptr<Display> terminalView(std::string& problem) {
    auto presenter = openTerminalView(0, 1, colourDepthFor(std::getenv("COLORTERM")), problem);
    if (!presenter) return nullptr;
    return std::make_unique<GraphicsDisplay>(std::move(*presenter));
}

}  // namespace

DisplayChoice chooseDisplay(bool interactive) {
    DisplayChoice choice;
    if (!interactive) {
        choice.display = std::make_unique<TextConsole>(0, 1);
        return choice;
    }
    const char* asked = std::getenv("ANTIFLEET_DISPLAY");
    const std::string_view wanted = asked ? asked : "";
    if (wanted == "none") {
        choice.display = makeHeadlessDisplay(0);
    } else if (wanted == "terminal") {
        choice.display = terminalView(choice.problem);
        if (!choice.display) choice.problem = "no terminal view: " + choice.problem;
    } else if (wanted == "window") {
        choice.problem = "the window display is not available in this build";
    } else if (wanted.empty()) {
        if (isTerminal(0) && isTerminal(1)) {
            std::string ignored;
            choice.display = terminalView(ignored);
        }
        if (!choice.display) choice.display = makeHeadlessDisplay(0);
    } else {
        choice.problem = "ANTIFLEET_DISPLAY must be window, terminal or none, not \"" +
                         std::string(wanted) + "\"";
    }
    return choice;
}

}  // namespace af
