#include "shell/start_up.h"

#include <cassert>
#include <exception>
#include <new>
#include <string>

#include "design/dialogue.h"
#include "files/fleet_file.h"
#include "fleet/editor.h"
#include "shell/main_screen.h"
#include "shell/end_run.h"
#include "shell/run_end.h"

namespace af {
namespace {

int stopFatally(Display& display, const std::string& message) {
    try {
        showFatalError(display, message);
    } catch (...) {
        // Nothing is left to show the message with; the exit status still tells.
    }
    return 1;
}

}  // namespace

void runFleetEditor(Program& program, Display& display) {
    drawMainScreen(display);
    EditorHooks hooks;
    hooks.saveFleet = saveFleetFile;
    runEditor(program, display, hooks);
}

void startUp(Program& program, Display& display, const CommandLine& words,
             const InteractiveStage& runInteractive) {
    program = Program{};
    program.commandLine = words.commandLine;
    program.fleetFileName = words.fleetFileName;
    program.resultName = words.resultName;

    if (program.commandLine.empty()) {
        assert(runInteractive && "interactive mode needs its stage");
        display.clearScreen();
        display.enterGraphicsMode();
        runInteractive(program, display);
    } else {
        if (words.rejected) {
            // Not fatal: the run goes on with the words as they were split,
            // and the key pressed here is the first one read after.
            display.clearScreen();
            display.writeLine("Unknown command line");
            display.waitForKey();
        }
        readFleetFile(program, display);
    }
    runDesignDialogue(program, display);
}

int runProgram(Program& program, Display& display, const CommandLine& words,
               const InteractiveStage& runInteractive, std::string* fatalMessage) {
    std::string message;
    try {
        startUp(program, display, words, runInteractive);
    } catch (const RunEnded& end) {
        return end.exitStatus;
    } catch (const FatalError& failure) {
        message = failure.what();
    } catch (const std::bad_alloc&) {
        message = "Out of memory";
    } catch (const std::exception& failure) {
        message = std::string("Internal error: ") + failure.what();
    }
    if (fatalMessage) *fatalMessage = message;
    return stopFatally(display, message);
}

}  // namespace af
