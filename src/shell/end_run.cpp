/*
 * Ends a run on the screen: shows the forecast or an error message, then takes a key so that it
 * can be read. A forecast that cannot be opened, or fails with a FatalError while shown, costs one
 * line of text; other exceptions pass through to the caller.
 */
#include "shell/end_run.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "base/run_end.h"
#include "base/text_file.h"
#include "files/file_lookup.h"
#include "files/readable_file.h"

namespace af {

void endRun(Display& display, std::string_view note) {
    display.clearScreen();
    // What the host's `type forecast.txt` would show, without a shell. A
    // forecast.txt that is a FIFO or a device is refused, not waited on.
    const std::string name = findIgnoringCase("forecast.txt");
    std::string problem;
    const std::unique_ptr<ReadableFile> file = ReadableFile::open(name, problem);
    if (!file) {
        display.writeLine(problem + " - forecast.txt");
    } else {
        try {
            // The reader holds `file` by reference, so it must not be used once endRun has
            // returned.
            display.showText(
                TextFile{file->size(), [&file](std::uint64_t offset, std::span<char> buffer) {
                             return file->readAt(offset, buffer);
                         }});
        } catch (const FatalError& error) {
            display.writeLine(std::string(error.what()) + " - forecast.txt");
        }
    }
    if (!note.empty()) {
        // A forecast without a final line end leaves the cursor mid-row, and the note would carry
        // on that row.
        if (display.cursor().column != 1) display.writeLine("");
        display.writeLine(note);
    }
    display.consumeKey();
}

void showFatalError(Display& display, const std::string& message) {
    if (display.cursor().column != 1) display.writeLine("");
    display.writeLine(message);
    display.writeLine("Hit any key to return to system");
    display.consumeKey();
}

}  // namespace af
