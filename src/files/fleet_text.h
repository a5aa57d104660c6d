#pragma once
// The fleet file NAME.flt: the own techs and the enemy fleet as text, read in
// command-line runs and written by the editor's Alt+S.
//
// The text form stands apart from the file I/O (fleet_file.h) so that the
// round trip of every fleet the editor can make is tested without touching a
// disk.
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

}  // namespace af
