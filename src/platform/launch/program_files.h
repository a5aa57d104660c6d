#pragma once
// Where the program finds the files it brings along (the window module, the
// program that shows the graphics screen): next to the running binary (the
// build tree), then relative to it as installed, so that a package unpacked
// under another prefix still finds its own, then the configured install
// folder.

#include <filesystem>
#include <string_view>
#include <vector>

namespace af {

// The places to look for `name`, in order, each once.
std::vector<std::filesystem::path> programFileCandidates(std::string_view name);

}  // namespace af
