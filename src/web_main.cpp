// antifleet in a browser tab: the page starts a run, waits for its end and
// may start the next. There is no command line: a run is the editor, opened
// on a fleet file when the page names one (as --edit does).
#include <emscripten.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/web/page_calls.h"
#include "platform/web/web_presenter.h"
#include "shell/command_line.h"
#include "shell/start_up.h"

extern "C" EMSCRIPTEN_KEEPALIVE int antifleet_run(const char* fleetFile) {
    // Emscripten's runtime starts with the mask 0777, which would leave every
    // new file unreadable: the one a shell would give.
    ::umask(022);
    std::vector<const char*> argv{"antifleet"};
    if (fleetFile && *fleetFile) {
        argv.push_back("--edit");
        argv.push_back(fleetFile);
    }
    const af::CommandLine words = af::readCommandLine(static_cast<int>(argv.size()), argv.data());
    std::string fatalMessage;
    int status = 0;
    {
        const std::unique_ptr<af::Display> display = af::makeWebDisplay();
        af::Program program;
        status =
            af::runProgram(program, *display, words, af::fleetEditorStage(true), &fatalMessage);
    }
    af::reportRunEnd(status, fatalMessage);
    return status;
}
