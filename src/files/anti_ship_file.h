#pragma once
// Writing the anti-ship file NAME.anf, the run's result, at the end of the
// design; its text is made in anti_ship_text.h.

#include <string>

#include "base/display.h"
#include "base/model.h"

namespace af {

enum class ResultFile {
    written,
    notWanted,   // an own tech is not entered: no name asked, nothing written
    notWritten,  // wanted, but every try failed and the player gave up
};

struct AntiShipFileOutcome {
    ResultFile file = ResultFile::written;
    // notWritten: the message of the last try; notWanted: which own techs
    // are missing (missingTechsNote)
    std::string failure;
};

// "No result file: own tech C is not entered" (or "own techs D, C are not
// entered"); empty when all four are entered.
std::string missingTechsNote(const TechLevels& own);

// The end of the design: without all four own techs nothing is written;
// otherwise the designed rows are named and RESULT.anf is written in
// command-line runs (a failure is the fatal stop), or the name asked with
// "Save file as " (a failure is shown and the name asked again; an empty name
// then gives up, and the run must not end as a success).
AntiShipFileOutcome writeAntiShipFile(Program& program, Display& display);

}  // namespace af
