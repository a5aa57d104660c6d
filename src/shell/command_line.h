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
    // A word that code page 866 cannot hold as it is (a character the code
    // page lacks, bytes that are no UTF-8): the run stops with "Bad file
    // name" before it reads or writes anything, since the name left after
    // dropping them would be another file's.
    bool badName = false;
    // --edit FILE: interactive (commandLine stays empty) with the fleet file
    // read first. The name is kept as given; its lookup ignores case anyway.
    std::optional<std::string> editFileName;
};

CommandLine splitCommandLine(std::string_view tail);

// The program's arguments (UTF-8) each turned into code page 866 and joined
// by single spaces, as the tail the original system handed over (so a
// Cyrillic name counts its letters, not its bytes, against the length
// limits), then split.
CommandLine readCommandLine(int argc, const char* const* argv);

}  // namespace af
