#pragma once
// The two endings that never return. Stages throw them; main catches them,
// so destructors run and the terminal is restored before the exit.

#include <stdexcept>
#include <string>

namespace af {

// The run stops at once with this status, from the middle of whatever stage
// is running (the window closed). Stages that end normally return instead.
struct RunEnded {
    int exitStatus = 0;
};

// A failure of a file or system operation: main shows the message, then
// "Hit any key to return to system", waits for a key and exits with status 1.
struct FatalError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Scripted or piped keys have run out while the program waits for one.
struct InputEnded : FatalError {
    InputEnded() : FatalError("Input past end of file") {}
};

}  // namespace af
