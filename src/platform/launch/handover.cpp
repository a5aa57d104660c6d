/*
 * Replaces the running process with the graphics screen's program, and on the receiving side
 * checks that both have the same version. The sender takes the first candidate that is an
 * executable regular file, puts its version in the environment and calls execv; the receiver
 * compares that value with its own. Each side removes the variable after use, so that it does not
 * reach programs started later.
 */
#include "platform/launch/handover.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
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
        // With an error code given, a missing path counts as no file instead of throwing.
        const bool file = fs::is_regular_file(candidate, error);
        if (file && ::access(candidate.c_str(), X_OK) == 0) {
            program = candidate;
            break;
        }
        lookedAt += " " + candidate.string() + (file ? " (not executable)" : "");
    }
    // Most often a copy of the built program taken away from its build.
    if (program.empty())
        return "the program of the graphics screen is missing; looked for" + lookedAt +
               " (it is found beside this program's own file: start the program through a "
               "symbolic link rather than a copy, or install both with cmake --install)";
    std::error_code error;
    // Compares the files themselves, so a link back to this binary is caught too. A failed
    // comparison gives false and the start goes ahead.
    if (fs::equivalent(program, "/proc/self/exe", error))
        return program.string() + " is this program, not the one of the graphics screen";
    if (commandLine == nullptr || commandLine[0] == nullptr)
        return "no command line to start " + program.string() + " with";
    ::setenv(handOverVersionVariable, ANTIFLEET_VERSION, 1);
    ::execv(program.c_str(), commandLine);
    ::unsetenv(handOverVersionVariable);
    // Reached only when execv fails, since on success it does not return.
    return "cannot start " + program.string() + ": " + std::strerror(errno);
}

std::optional<std::string> handOverRefusal() {
    const char* handing = std::getenv(handOverVersionVariable);
    if (handing == nullptr) return std::nullopt;
    // Copied first, because unsetenv may invalidate the pointer getenv gave.
    const std::string version = handing;
    ::unsetenv(handOverVersionVariable);
    if (version == ANTIFLEET_VERSION) return std::nullopt;
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return (error ? std::string(screenProgramFile) : self.string()) + " is of version " +
           ANTIFLEET_VERSION + ", not of the antifleet " + version +
           " that handed the run over; install the two from one build";
}

}  // namespace af
