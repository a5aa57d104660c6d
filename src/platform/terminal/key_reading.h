#pragma once
// The one loop that reads a terminal or a pipe for keys, shared by the
// text console, the headless display and the terminal view: bytes go to
// KeyInput as they come, and a lone ESC's deadline is kept while waiting.

#include <signal.h>

#include <cstdint>
#include <optional>

#include "platform/terminal/key_input.h"

namespace af {

enum class ReadStop : std::uint8_t {
    key,       // `input` holds a key
    ended,     // no key will come any more
    deadline,  // the deadline passed first
    signal,    // a signal broke the wait
    answer,    // the awaited answer to the key protocol's query came
};

// Reads `fd` into `input` until it holds a key, its input ends, an awaited
// answer comes (KeyInput::answerNews) or `deadline` passes (none: never).
// Signal keys of the kitty protocol are sent to the process group, as the
// terminal would have sent them. A deadline already past still takes the bytes that
// are there without waiting. With `waitMask` the waits run under that
// signal mask, and a readable `wakeFd` ends them as a signal (see
// readBytes).
ReadStop readKeysUntil(int fd, KeyInput& input, std::optional<KeyInput::Clock::time_point> deadline,
                       const sigset_t* waitMask = nullptr, int wakeFd = -1);

}  // namespace af
