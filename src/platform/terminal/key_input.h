#pragma once
// Keys read from a terminal or a pipe, as the text console, the headless
// display and the terminal view all need them: the decoder, the keys it gave
// that are not yet taken, whether input has ended, and the deadline after
// which a lone ESC is Esc. The caller reads the bytes and owns the clock.

#include <chrono>
#include <deque>
#include <optional>
#include <string_view>

#include "base/keys.h"
#include "platform/terminal/key_decoder.h"

namespace af {

class KeyInput {
public:
    using Clock = std::chrono::steady_clock;

    explicit KeyInput(KeyDecoderMode mode, TerminalEncoding encoding = {})
        : decoder_(mode, encoding) {}
    KeyDecoderMode mode() const { return decoder_.mode(); }

    // Decodes bytes read at `now`; a lone ESC at their end starts its wait.
    void take(std::string_view bytes, Clock::time_point now);
    // No byte will come any more.
    void end();
    // `wait_ms` (negative: without limit) cut to what is left of a lone
    // ESC's wait, so that the caller wakes in time to call expire.
    int waitLimit(int wait_ms, Clock::time_point now) const;
    // A lone ESC whose wait is over is Esc.
    void expire(Clock::time_point now);

    // The next key decoded, if any; peek leaves it queued.
    std::optional<Key> next();
    std::optional<Key> peek() const;
    bool hasKey() const { return !keys_.empty(); }
    bool ended() const { return ended_; }

private:
    KeyDecoder decoder_;
    std::deque<Key> keys_;
    bool ended_ = false;
    std::optional<Clock::time_point> escapeDeadline_;
};

}  // namespace af
