#pragma once
// The messages a failed file operation shows before the program stops, in
// the words the player knows from the original system.

#include <string>

namespace af {

enum class FileAction { read, write };

// The message for an errno value. `path` lets a missing file be told from a
// missing folder when reading.
std::string fileErrorMessage(int error, FileAction action, const std::string& path);

}  // namespace af
