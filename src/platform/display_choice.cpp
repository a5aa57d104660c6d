#include "platform/display_choice.h"

#include <cstdlib>
#include <string_view>

#include "platform/headless_display.h"
#include "platform/text_console.h"

namespace af {

DisplayChoice chooseDisplay(bool interactive) {
    DisplayChoice choice;
    if (!interactive) {
        choice.display = std::make_unique<TextConsole>(0, 1);
        return choice;
    }
    const char* asked = std::getenv("ANTIFLEET_DISPLAY");
    const std::string_view wanted = asked ? asked : "";
    if (wanted == "none" || wanted.empty()) {
        choice.display = makeHeadlessDisplay(0);
        return choice;
    }
    if (wanted == "window" || wanted == "terminal") {
        choice.problem = "the " + std::string(wanted) + " display is not available in this build";
        return choice;
    }
    choice.problem = "ANTIFLEET_DISPLAY must be window, terminal or none, not \"" +
                     std::string(wanted) + "\"";
    return choice;
}

}  // namespace af
