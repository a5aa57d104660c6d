#include "platform/launch/handover.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/launch/program_files.h"

namespace af {
namespace fs = std::filesystem;

std::string handOverToScreenProgram(char* const* commandLine) {
    const std::vector<fs::path> candidates = programFileCandidates(screenProgramFile);
    fs::path program;
    std::string lookedAt;
    for (const fs::path& candidate : candidates) {
        std::error_code error;
        const bool file = fs::is_regular_file(candidate, error);
        if (file && ::access(candidate.c_str(), X_OK) == 0) {
            program = candidate;
            break;
        }
        lookedAt += " " + candidate.string() + (file ? " (not executable)" : "");
    }
    if (program.empty())
        return "the program of the graphics screen is missing; looked for" + lookedAt;
    std::error_code error;
    if (fs::equivalent(program, "/proc/self/exe", error))
        return program.string() + " is this program, not the one of the graphics screen";
    if (commandLine == nullptr || commandLine[0] == nullptr)
        return "no command line to start " + program.string() + " with";
    ::execv(program.c_str(), commandLine);
    return "cannot start " + program.string() + ": " + std::strerror(errno);
}

}  // namespace af
