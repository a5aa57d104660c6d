#include "shell/start_up.h"

#include <cassert>
#include <exception>
#include <new>
#include <string>

#include "base/run_end.h"
#include "design/dialogue.h"
#include "files/anti_ship_file.h"
#include "files/fleet_file.h"
#include "screen/main_screen.h"
#include "shell/end_run.h"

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

EditorExit runFleetEditor(Program& program, Display& display) {
    drawMainScreen(display);
    // Empty at an ordinary start; a fleet read with --edit shows here.
    showStoredValues(program, display);
    EditorHooks hooks;
    hooks.saveFleet = saveFleetFile;
    return runEditor(program, display, hooks);
}

void startUp(Program& program, Display& display, const CommandLine& words,
             const InteractiveStage& runInteractive) {
    program = Program{};
    program.commandLine = words.commandLine;
    program.fleetFileName = words.fleetFileName;
    program.resultName = words.resultName;

    if (program.commandLine.empty()) {
        assert(runInteractive && "interactive mode needs its stage");
        if (words.editFileName) {
            // Read as a command-line run reads it, with the same stops; what
            // it says about the file is cleared with the screen below.
            program.fleetFileName = *words.editFileName;
            readFleetFile(program, display);
        }
        display.clearScreen();
        display.enterGraphicsMode();
        if (runInteractive(program, display) == EditorExit::quit) {
            // Nothing is designed or saved.
            endRun(display);
            return;
        }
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
    writeAntiShipFile(program, display);
    endRun(display);
}

int runProgram(Program& program, Display& display, const CommandLine& words,
               const InteractiveStage& runInteractive, std::string* fatalMessage) {
    std::string message;
    try {
        startUp(program, display, words, runInteractive);
        return 0;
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
