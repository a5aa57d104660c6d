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

EditorExit runFleetEditor(Program& program, Display& display, bool seen) {
    drawMainScreen(display);
    // Empty at an ordinary start; a fleet read with --edit shows here.
    showStoredValues(program, display);
    EditorHooks hooks;
    hooks.saveFleet = saveFleetFile;
    hooks.confirmQuit = seen;
    // An interactive run names a fleet file only after --edit.
    hooks.lockOwnTechs = program.fleetFileName.empty();
    return runEditor(program, display, hooks);
}

InteractiveStage fleetEditorStage(bool seen) {
    return [seen](Program& program, Display& display) {
        return runFleetEditor(program, display, seen);
    };
}

RunOutcome startUp(Program& program, Display& display, const CommandLine& words,
                   const InteractiveStage& runInteractive) {
    program = Program{};
    if (words.badName) throw FatalError("Bad file name");
    program.commandLine = words.commandLine;
    program.fleetFileName = words.fleetFileName;
    program.resultName = words.resultName;

    if (program.commandLine.empty()) {
        assert(runInteractive && "interactive mode needs its stage");
        if (words.editFileName) {
            // Read as a command-line run reads it, with the same stops; what
            // it says about the file is cleared with the screen below.
            program.fleetFileName = *words.editFileName;
            // The key that dismisses "Only the first 19 ships" is no key
            // of the editor's: it would be typed into the first name.
            if (readFleetFile(program, display)) display.consumeKey();
        }
        display.clearScreen();
        display.enterGraphicsMode();
        if (runInteractive(program, display) == EditorExit::quit) {
            // Nothing is designed or saved.
            endRun(display);
            return {};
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
    const AntiShipFileOutcome result = writeAntiShipFile(program, display);
    if (result.file == ResultFile::written) {
        endRun(display);
        return {};
    }
    // The player gave up saving, or an own tech was never entered: the run
    // is over as usual, but it has no result, which a script must not take
    // for success; nor is closing the window at forecast.txt.
    try {
        endRun(display, result.file == ResultFile::notWanted ? result.failure : std::string());
    } catch (const RunEnded&) {
        // The window was closed instead of a key pressed: the same end.
    }
    return {.exitStatus = 1, .failure = result.failure};
}

int runProgram(Program& program, Display& display, const CommandLine& words,
               const InteractiveStage& runInteractive, std::string* fatalMessage) {
    std::string message;
    try {
        const RunOutcome outcome = startUp(program, display, words, runInteractive);
        if (fatalMessage) *fatalMessage = outcome.failure;
        return outcome.exitStatus;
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
