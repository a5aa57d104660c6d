#pragma once
// The fleet file NAME.flt: the own techs and the enemy fleet as text, read in
// command-line runs and written by the editor's Alt+S.
//
// The text form stands apart from the file I/O so that the round trip of
// every fleet the editor can make is tested without touching a disk.
//
// The reader takes the format as the old program wrote it: 9 characters
// skipped, the tech text up to the first "*", 13 characters skipped, then
// records closed by "*". The writer differs from the old one where that one
// made files that do not read back: the tech values are always separated by
// a blank, every row that holds anything is written with all ten values
// (-1 for those not entered), and characters a name cannot carry in this
// format become "_".

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/display.h"
#include "base/model.h"

namespace af {

struct FleetFileContent {
    TechLevels own;
    std::vector<EnemyShip> ships;  // the first fleetRows records, in file order
    std::size_t records = 0;       // all records of the file
};

// The content of a fleet file's bytes; nullopt when the file ends before its
// first 9 characters, before the "*" that ends the tech text, or within the
// 13 characters after it ("Input past end of file").
std::optional<FleetFileContent> parseFleetFile(std::string_view bytes);

// The file for the own techs and the fleet, CR LF line ends.
std::string fleetFileText(const TechLevels& own, const EnemyFleet& fleet);

// Reads program.fleetFileName (found regardless of letter case) into the own
// techs and enemy rows 1 to n; later rows are left as they are. Beyond 19
// records the rest is ignored and the player is told so. Throws FatalError
// with the player-facing message when the file cannot be read.
void readFleetFile(Program& program, Display& display);

// Alt+S in the editor: asks for a name of at most 8 characters on row 28 and
// writes NAME.flt. A failure is shown on row 29 and the editor goes on with
// its data; it does not end the run.
void saveFleetFile(const Program& program, Display& display);

}  // namespace af
