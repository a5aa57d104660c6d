#include "platform/display_choice.h"

#include <cstdlib>
#include <string_view>
#include <utility>

#include "platform/headless_display.h"
#include "platform/terminal.h"
#include "platform/terminal_view.h"
#include "platform/text_console.h"
#include "platform/window_loader.h"

namespace af {
namespace {

// The display shown by an opened presenter; none, with `problem` set, when
// it could not be opened.
std::unique_ptr<Display> shownBy(PresenterOpening opening, std::string& problem) {
    if (!opening.presenter) {
        problem = std::move(opening.problem);
        return nullptr;
    }
    return std::make_unique<GraphicsDisplay>(std::move(opening.presenter));
}

// On standard input and output.
PresenterOpening openStandardTerminalView() {
    return openTerminalView(0, 1, colourDepthFor(std::getenv("COLORTERM")));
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
        choice.display = shownBy(openStandardTerminalView(), choice.problem);
        if (!choice.display) choice.problem = "no terminal view: " + choice.problem;
    } else if (wanted == "window") {
        choice.display = shownBy(openWindow(), choice.problem);
        if (!choice.display) choice.problem = "no window: " + choice.problem;
    } else if (wanted.empty()) {
        // The window when a desktop is there, else the terminal view on a
        // terminal, else nothing shown.
        std::string ignored;
        choice.display = shownBy(openWindow(), ignored);
        if (!choice.display && isTerminal(0) && isTerminal(1))
            choice.display = shownBy(openStandardTerminalView(), ignored);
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
