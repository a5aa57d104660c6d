#pragma once
// The one loop that writes a whole buffer to a file descriptor.

#include <string_view>

namespace af {

// Writes all of `bytes`, resuming after partial writes, signals and a
// non-blocking descriptor's "try again". False when the output refuses them
// (a closed pipe, a full disk), with errno saying why. Async-signal-safe:
// write() and poll() only.
bool writeAll(int fd, std::string_view bytes);

}  // namespace af
