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
// records closed by "*". It is fed the file a piece at a time and keeps only
// what can matter, so that a file of any size costs a few kilobytes: it
// stops at a Ctrl-Z or once a 20th record has begun, a name keeps its first
// nameLimit characters (the editor takes 8), and a value field keeps what
// base/number_reading.h keeps, which reads as the whole field would.
//
// The writer differs from the old one where that one made files that do not
// read back: the tech values are always separated by a blank, every row that
// holds anything is written with all ten values (-1 for those not entered),
// and characters a name cannot carry in this format become "_".

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/model.h"
#include "base/number_reading.h"

namespace af {

struct FleetFileContent {
    TechLevels own;
    std::vector<EnemyShip> ships;  // the first fleetRows records, in file order
    bool beyondFleet = false;      // a further record began after them
};

inline constexpr std::size_t nameLimit = 4096;

// The reader between two pieces of the file.
struct FleetTextReader {
    enum class Stage : std::uint8_t { head, techs, fleetHead, records };
    Stage stage = Stage::head;
    bool stopped = false;     // the rest of the file cannot change the content
    std::size_t skipped = 0;  // characters of the skipped text taken so far
    int field = 0;            // 0-based tech field; record field, 0 the name
    NumberReading value;      // the value field being read
    EnemyShip ship;           // the record being read
    bool recordBegun = false;
    FleetFileContent content;
};

// Takes the next bytes of the file; false once the rest of the file cannot
// change the content (a Ctrl-Z, or a 20th record begun), so reading stops.
bool feedFleetText(FleetTextReader& reader, std::string_view bytes);

// The content once the file has ended or feeding stopped; nullopt when the
// file ends before its first 9 characters, before the "*" that ends the tech
// text, or within the 13 characters after it ("Input past end of file").
std::optional<FleetFileContent> finishFleetText(FleetTextReader& reader);

// The content of a whole file's bytes, as the reader fed them.
std::optional<FleetFileContent> parseFleetFile(std::string_view bytes);

// The file for the own techs and the fleet, CR LF line ends.
std::string fleetFileText(const TechLevels& own, const EnemyFleet& fleet);

}  // namespace af
