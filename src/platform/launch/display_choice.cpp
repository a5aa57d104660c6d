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

DisplayChoice openTextConsole(const DisplaySituation& situation) {
    DisplayChoice choice;
    // The locale is read only where a terminal is: a transcript and keys
    // from a pipe are UTF-8 whatever it says, and loading it would be most
    // of a scripted run's system calls.
    const TerminalEncoding encoding = situation.inputTerminal || situation.outputTerminal
                                          ? textConsoleEncoding(localeFacts())
                                          : TerminalEncoding{};
    choice.display = std::make_unique<TextConsole>(0, 1, encoding);
    choice.shown = seenOn(DisplayKind::textConsole, situation.outputTerminal);
    return choice;
}

}  // namespace af
