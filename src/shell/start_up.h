#pragma once
// The run from start to end: start values, the command line's mode, the
// fleet (from the editor or a fleet file), the design dialogue, the
// anti-ship file and the end of the run, each stage returning to the next;
// and the endings that leave from the middle turned into an exit status.

#include <functional>
#include <string>

#include "base/display.h"
#include "base/model.h"
#include "fleet/editor.h"
#include "shell/command_line.h"

namespace af {

// The interactive stage: draws the main screen and runs the editor until Esc
// or Alt+Q.
using InteractiveStage = std::function<EditorExit(Program&, Display&)>;

// The real interactive stage: the main screen with the values already stored
// in their cells, then the editor with Alt+S saving the fleet file. `seen`:
// a person sees the screen, so Alt+Q asks before an unsaved fleet is lost.
EditorExit runFleetEditor(Program& program, Display& display, bool seen);
// runFleetEditor as the interactive stage of a run whose screen is `seen`,
// or not.
InteractiveStage fleetEditorStage(bool seen);

// How a run that went through endRun came out.
struct RunOutcome {
    int exitStatus = 0;
    // Status 1: the anti-ship file was wanted and not written (the player
    // gave up after a failed save); why, for whoever did not see the screen.
    std::string failure;
};

// Gives the program its start values and runs the stages in their order:
// the editor (interactive, empty command line; needs `runInteractive`, and
// after --edit FILE starts from that fleet file) or the fleet file, then the
// design dialogue, the anti-ship file and endRun. A command line with a word
// that is no name stops at once with FatalError "Bad file name"; a rejected
// one is reported and the run goes on in command-line mode. Alt+Q in the
// editor goes straight to endRun. A stop from the middle of a stage leaves by
// RunEnded or FatalError.
RunOutcome startUp(Program& program, Display& display, const CommandLine& words,
                   const InteractiveStage& runInteractive);

// startUp with its endings turned into the exit status: 0 for an ordinary
// end; 1 after a fatal error (or a failure of the program itself), whose
// message is shown with "Hit any key to return to system", and 1 when the
// anti-ship file was wanted and not written.
// `fatalMessage`, when given, receives the message of a fatal stop or of the
// failure that left the anti-ship file unwritten.
int runProgram(Program& program, Display& display, const CommandLine& words,
               const InteractiveStage& runInteractive, std::string* fatalMessage = nullptr);

}  // namespace af
