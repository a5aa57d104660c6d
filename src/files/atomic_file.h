#pragma once
// Files are written whole to a temporary file in the target's folder and then
// renamed over the target, so a failure (full disk, no permission) never
// leaves a partial file and never destroys an older file of that name.

#include <string>
#include <string_view>

namespace af {

// Replaces the file `path` with `bytes`. Throws FatalError with the
// player-facing message when the file cannot be written; nothing is left
// behind then.
void replaceFile(const std::string& path, std::string_view bytes);

}  // namespace af
