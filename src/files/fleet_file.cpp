#include "files/fleet_file.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/run_end.h"
#include "base/typed_input.h"
#include "files/atomic_file.h"
#include "files/file_lookup.h"
#include "files/fleet_text.h"
#include "files/readable_file.h"

namespace af {
namespace {

// Counts the bytes typed, before ".flt" is added.
constexpr std::size_t savedNameLimit = 8;
constexpr std::size_t readPiece = 64 * 1024;

}  // namespace

bool readFleetFile(Program& program, Display& display) {
    const ReadableFile file(findIgnoringCase(program.fleetFileName));
    FleetTextReader reader;
    // A fleet file is small: a buffer of its size and one byte more reads it
    // whole without touching (and zeroing) a whole piece.
    std::vector<char> buffer(
        static_cast<std::size_t>(std::min<std::uint64_t>(readPiece, file.size() + 1)));
    for (std::uint64_t offset = 0;;) {
        const std::size_t got = file.readAt(offset, buffer);
        if (got == 0) break;
        offset += got;
        if (!feedFleetText(reader, std::string_view(buffer.data(), got))) break;
        if (got < buffer.size()) break;  // the end of the file
    }
    const std::optional<FleetFileContent> content = finishFleetText(reader);
    if (!content) throw FatalError("Input past end of file");
    program.own = content->own;
    for (std::size_t i = 0; i < content->ships.size(); ++i)
        program.enemies.rows[i] = content->ships[i];
    if (content->beyondFleet) {
        display.writeLine("Only the first 19 ships of the fleet file are used");
        display.waitForKey();
        return true;
    }
    return false;
}

bool saveFleetFile(Program& program, Display& display) {
    std::string name;
    do {
        display.moveCursor(28, 34);
        display.writeText("Save file as: ");
        name = readInput(display, "", false, InputKind::text).text;
    } while (name.size() > savedNameLimit);

    // The editor keeps its data whatever happens here, so a failed save is
    // reported and Alt+S can be tried again.
    const std::string blank(35, ' ');
    // Wipes the message a previous failed save may have left on this row.
    display.moveCursor(29, 34);
    display.writeText(blank);
    try {
        replaceFile(placeIgnoringCase(name + ".flt"), fleetFileText(program.own, program.enemies));
        return true;
    } catch (const FatalError& failure) {
        display.moveCursor(29, 34);
        display.writeText(failure.what());
        // Kept beyond the screen message, which the next try wipes.
        program.failedSaves.push_back(failure.what());
    }
    return false;
}

}  // namespace af
