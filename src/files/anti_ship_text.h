#pragma once
// The anti-ship file NAME.anf, the run's result: one 13-line record for each
// designed anti-ship, in row order.
//
// The text form stands apart from the writing (anti_ship_file.h) so that
// records are checked byte for byte without a disk.

#include <string>

#include "base/model.h"

namespace af {

// Names every designed row "ANTI_" + its enemy's name without leading blanks;
// the other rows keep theirs.
void nameAntiShips(AntiFleet& antiFleet, const EnemyFleet& enemies);

// The file's text (CR LF line ends; empty without designed rows): each
// designed row under the name it holds. Mass, speed and defence are worked
// out from each row and the own techs.
std::string antiShipFileText(const AntiFleet& antiFleet, const TechLevels& own);

}  // namespace af
