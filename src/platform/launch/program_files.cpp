/*
 * Builds the ordered list of paths for a file name from the running binary's folder, a folder
 * relative to it and the configured one.
 */
#include "platform/launch/program_files.h"

#include <system_error>

namespace af {
namespace fs = std::filesystem;

std::vector<fs::path> programFileCandidates(std::string_view name) {
    std::vector<fs::path> folders;
    std::error_code error;
    const fs::path binary = fs::read_symlink("/proc/self/exe", error);
    // If the link cannot be read, only the configured folder is left.
    if (!error) {
        folders.push_back(binary.parent_path());
        folders.push_back(
            (binary.parent_path() / ANTIFLEET_PROGRAM_FILES_RELATIVE_DIR).lexically_normal());
    }
    folders.emplace_back(ANTIFLEET_PROGRAM_FILES_DIR);
    std::vector<fs::path> candidates;
    for (const fs::path& folder : folders) {
        const fs::path candidate = folder / name;
        bool seen = false;
        // Compares path text only, hence the normalised folder above.
        for (const fs::path& earlier : candidates) seen = seen || earlier == candidate;
        if (!seen) candidates.push_back(candidate);
    }
    return candidates;
}

}  // namespace af
