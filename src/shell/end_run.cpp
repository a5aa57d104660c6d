#include "shell/end_run.h"

#include <string>

#include "base/run_end.h"
#include "files/atomic_file.h"
#include "files/file_lookup.h"

namespace af {

void endRun(Display& display) {
    display.clearScreen();
    // What the host's `type forecast.txt` would show, without a shell.
    const std::string name = findIgnoringCase("forecast.txt");
    try {
        display.showText(readWholeFile(name));
    } catch (const FatalError& error) {
        display.writeLine(std::string(error.what()) + " - forecast.txt");
    }
    display.consumeKey();
}

void showFatalError(Display& display, const std::string& message) {
    if (display.cursor().column != 1) display.writeLine("");
    display.writeLine(message);
    display.writeLine("Hit any key to return to system");
    display.consumeKey();
}

}  // namespace af
