#pragma once
// The command tail: trimmed, a-z upper-cased, split at its last space into
// the fleet file name and the result name; or "--edit FILE", the editor
// opened on a fleet file.

#include <optional>
#include <string>
#include <string_view>

namespace af {

struct CommandLine {
    std::string commandLine;  // empty: interactive mode
    std::string fleetFileName;
    std::string resultName;
    bool rejected = false;  // "Unknown command line"; the run still goes on
    // --edit FILE: interactive (commandLine stays empty) with the fleet file
    // read first. The name is kept as given; its lookup ignores case anyway.
    std::optional<std::string> editFileName;
};

CommandLine splitCommandLine(std::string_view tail);

// The program's arguments (UTF-8) joined by single spaces and turned into
// code page 866, as the tail the original system handed over: so a Cyrillic
// name counts its letters, not its bytes, against the length limits.
std::string joinArguments(int argc, const char* const* argv);

}  // namespace af
