#include "files/anti_ship_file.h"

#include <optional>
#include <string>

#include "base/run_end.h"
#include "base/typed_input.h"
#include "design/counter_fleet.h"
#include "files/anti_ship_text.h"
#include "files/atomic_file.h"
#include "files/file_lookup.h"

namespace af {

std::string missingTechsNote(const TechLevels& own) {
    static constexpr const char* names[] = {"D", "W", "S", "C"};
    std::string missing;
    int count = 0;
    for (int order = 1; order <= 4; ++order) {
        if (isEntered(techLevel(own, order))) continue;
        if (count++ > 0) missing += ", ";
        missing += names[order - 1];
    }
    if (count == 0) return {};
    return count == 1 ? "No result file: own tech " + missing + " is not entered"
                      : "No result file: own techs " + missing + " are not entered";
}

namespace {

// The whole result at a glance before it is named; the name is then asked
// on the row below the table, which ends by row 22 of a 25-row screen.
void showCounterFleet(const Program& program, Display& display) {
    display.clearScreen();
    int row = 1;
    for (const std::string& line :
         counterFleetLines(program.antiFleet, program.enemies, program.own)) {
        display.moveCursor(row++, 1);
        display.writeLine(line);
    }
    display.moveCursor(row + 1, 1);
}

}  // namespace

AntiShipFileOutcome writeAntiShipFile(Program& program, Display& display) {
    if (!allEntered(program.own))
        return {.file = ResultFile::notWanted, .failure = missingTechsNote(program.own)};
    nameAntiShips(program.antiFleet, program.enemies);
    const std::string text = antiShipFileText(program.antiFleet, program.own);
    showCounterFleet(program, display);

    if (!program.commandLine.empty()) {
        replaceFile(placeIgnoringCase(program.resultName + ".anf"), text);
        return {};
    }

    // The designs exist only in memory: a name that cannot be written is
    // asked again instead of ending the run and losing them.
    std::optional<std::string> failed;  // the last try's message
    for (;;) {
        const std::string name = readInput(display, "Save file as ", false, InputKind::text).text;
        if (failed && name.empty()) return {.file = ResultFile::notWritten, .failure = *failed};
        try {
            replaceFile(placeIgnoringCase(name + ".anf"), text);
            return {};
        } catch (const FatalError& failure) {
            display.writeLine(failure.what());
            failed = failure.what();
        }
    }
}

}  // namespace af
