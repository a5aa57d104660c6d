#pragma once
// The anti-ship file NAME.anf, the run's result: one 13-line record for each
// designed anti-ship, in row order.
//
// The text form stands apart from the writing so that records are checked
// byte for byte without a disk.

#include <string>

#include "base/display.h"
#include "base/model.h"

namespace af {

// Names every designed row "ANTI_" + its enemy's name without leading blanks;
// the other rows keep theirs.
void nameAntiShips(AntiFleet& antiFleet, const EnemyFleet& enemies);

// The file's text (CR LF line ends; empty without designed rows): each
// designed row under the name it holds. Mass, speed and defence are worked
// out from each row and the own techs.
std::string antiShipFileText(const AntiFleet& antiFleet, const TechLevels& own);

// The end of the design: without all four own techs nothing is written;
// otherwise the designed rows are named and RESULT.anf is written in
// command-line runs (a failure is the fatal stop), or the name asked with
// "Save file as " (a failure is shown and the name asked again; an empty name
// then gives up).
void writeAntiShipFile(Program& program, Display& display);

}  // namespace af
