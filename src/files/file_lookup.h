#pragma once
// File names typed or given on the command line arrive upper-cased, while the
// files on disk may be in any case (the fleet writer appends a lower-case
// ".flt"). Where the exact name does not exist, each path component is
// matched regardless of letter case (Latin and Cyrillic), from the current
// folder or, for an absolute name, from the root. Names are code page 866 inside, like
// all the program's texts; on disk they are UTF-8.

#include <string>

namespace af {

// The existing path (UTF-8) that the code page 866 `name` names, matching
// each component regardless of a-z case where the exact one does not exist;
// `name` itself when nothing matches (so the caller's open fails with the
// system's own error).
std::string findIgnoringCase(const std::string& name);

// For a file about to be written: the path as above, so that a file whose
// name differs only in case is replaced, as on a system that ignores case;
// a new file gets its name as given.
std::string placeIgnoringCase(const std::string& name);

}  // namespace af
