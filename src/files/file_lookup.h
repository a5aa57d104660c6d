#pragma once
// File names typed or given on the command line arrive upper-cased, while the
// files on disk may be in any case (the fleet writer appends a lower-case
// ".flt"). Where the exact name does not exist, each path component is
// matched regardless of letter case.

#include <string>

namespace af {

// The existing path that `name` names, matching each component regardless of
// a-z case where the exact one does not exist; `name` itself when nothing
// matches (so the caller's open fails with the system's own error).
std::string findIgnoringCase(const std::string& name);

// For a file about to be created: the folders of `name` resolved as above,
// the last component kept exactly as given.
std::string placeIgnoringCase(const std::string& name);

}  // namespace af
