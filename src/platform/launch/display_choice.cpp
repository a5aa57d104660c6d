#include "platform/launch/display_choice.h"

#include <cstdlib>

#include "platform/terminal/terminal.h"
#include "platform/terminal/terminal_encoding.h"
#include "platform/terminal/text_console.h"

namespace af {
namespace {

bool set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

}  // namespace

DisplaySituation readDisplaySituation(bool interactive) {
    DisplaySituation situation;
    situation.interactive = interactive;
    const char* asked = std::getenv("ANTIFLEET_DISPLAY");
    situation.asked = asked ? asked : "";
    situation.desktop = set("DISPLAY") || set("WAYLAND_DISPLAY");
    situation.inputTerminal = isTerminal(0);
    situation.outputTerminal = isTerminal(1);
    return situation;
}

DisplayChoice openTextConsole(bool outputTerminal) {
    DisplayChoice choice;
    choice.display = std::make_unique<TextConsole>(0, 1, textConsoleEncoding(localeFacts()));
    choice.shown = seenOn(DisplayKind::textConsole, outputTerminal);
    return choice;
}

}  // namespace af
