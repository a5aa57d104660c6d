#include "platform/display_choice.h"

#include <cstdlib>
#include <string_view>

#include "platform/headless_display.h"
#include "platform/terminal.h"
#include "platform/terminal_view.h"
#include "platform/text_console.h"
#include "platform/window_loader.h"

namespace af {
namespace {

std::unique_ptr<Display> terminalView(std::string& problem) {
    auto presenter = openTerminalView(0, 1, colourDepthFor(std::getenv("COLORTERM")), problem);
    if (!presenter) return nullptr;
    return std::make_unique<GraphicsDisplay>(std::move(*presenter));
}

std::unique_ptr<Display> window(std::string& problem) {
    WindowOpening opening = openWindow();
    if (!opening.presenter) {
        problem = std::move(opening.problem);
        return nullptr;
    }
    return std::make_unique<GraphicsDisplay>(std::move(*opening.presenter));
}

}  // namespace

DisplayChoice chooseDisplay(bool interactive) {
    DisplayChoice choice;
    if (!interactive) {
        choice.display = std::make_unique<TextConsole>(0, 1);
        // Output to a file or a pipe is a transcript that may never be read.
        choice.shown = isTerminal(1);
        return choice;
    }
    const char* asked = std::getenv("ANTIFLEET_DISPLAY");
    const std::string_view wanted = asked ? asked : "";
    if (wanted == "none") {
        choice.display = makeHeadlessDisplay(0);
        choice.shown = false;
    } else if (wanted == "terminal") {
        choice.display = terminalView(choice.problem);
        if (!choice.display) choice.problem = "no terminal view: " + choice.problem;
    } else if (wanted == "window") {
        choice.display = window(choice.problem);
        if (!choice.display) choice.problem = "no window: " + choice.problem;
    } else if (wanted.empty()) {
        // The window when a desktop is there, else the terminal view on a
        // terminal, else nothing shown.
        std::string ignored;
        choice.display = window(ignored);
        if (!choice.display && isTerminal(0) && isTerminal(1)) {
            choice.display = terminalView(ignored);
        }
        if (!choice.display) {
            choice.display = makeHeadlessDisplay(0);
            choice.shown = false;
        }
    } else {
        choice.problem = "ANTIFLEET_DISPLAY must be window, terminal or none, not \"" +
                         std::string(wanted) + "\"";
    }
    return choice;
}

}  // namespace af
