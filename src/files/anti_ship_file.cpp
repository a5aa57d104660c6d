#include "files/anti_ship_file.h"

#include <optional>
#include <string>

#include "base/run_end.h"
#include "base/typed_input.h"
#include "files/anti_ship_text.h"
#include "files/atomic_file.h"
#include "files/file_lookup.h"

namespace af {

AntiShipFileOutcome writeAntiShipFile(Program& program, Display& display) {
    if (!allEntered(program.own)) return {.file = ResultFile::notWanted, .failure = {}};
    nameAntiShips(program.antiFleet, program.enemies);
    const std::string text = antiShipFileText(program.antiFleet, program.own);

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
