#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/launch/graphics_opening.h"
#include "platform/launch/program_files.h"

namespace af {

// The program linked as one static file starts in a fraction of the time a
// program with shared libraries takes, which is most of a command-line run.
// It cannot load the window module or libpng (they would bring a second C
// library into the process), so the graphics screen is shown by the program
// built with them: it takes this process's place with the same command line
// and environment, before anything has been read, written or shown, and
// chooses its display again.
std::unique_ptr<Display> openGraphicsDisplay(DisplayKind /*kind*/, char* const* commandLine,
                                             std::string& problem) {
    const std::vector<std::filesystem::path> candidates = programFileCandidates("antifleet-screen");
    const std::filesystem::path program = findProgramFile(candidates);
    if (program.empty()) {
        problem = "the program of the graphics screen is missing; looked for";
        for (const std::filesystem::path& candidate : candidates)
            problem += " " + candidate.string();
        // Most often a copy of the built program taken away from its build.
        problem +=
            " (it is found beside this program's own file: start the program through a "
            "symbolic link rather than a copy, or install both with cmake --install)";
        return nullptr;
    }
    // A copy of this program in its place would hand over to itself for ever.
    std::error_code error;
    if (std::filesystem::equivalent(program, "/proc/self/exe", error)) {
        problem = program.string() + " is this program, not the one of the graphics screen";
        return nullptr;
    }
    if (commandLine == nullptr || commandLine[0] == nullptr) {
        problem = "no command line to start " + program.string() + " with";
        return nullptr;
    }
    ::execv(program.c_str(), commandLine);
    problem = "cannot start " + program.string() + ": " + std::strerror(errno);
    return nullptr;
}

}  // namespace af
