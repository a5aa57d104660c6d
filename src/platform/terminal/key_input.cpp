/*
 * Queues decoded keys and times a lone ESC. A reader calls waitLimit before blocking, take or end
 * with what it got, and expire once time has passed.
 */
#include "platform/terminal/key_input.h"

#include <algorithm>

namespace af {

void KeyInput::take(std::string_view bytes, Clock::time_point now) {
    for (const Key key : decoder_.feed(bytes)) keys_.push_back(key);
    // New bytes settle an earlier ESC, so its deadline goes; if ESC is again last, a fresh wait
    // starts.
    escapeDeadline_.reset();
    // From a pipe timing tells nothing; there the next byte decides.
    if (decoder_.mode() == KeyDecoderMode::terminal && decoder_.escapePending())
        escapeDeadline_ = now + std::chrono::milliseconds(escapeWait_ms);
}

void KeyInput::end() {
    ended_ = true;
    escapeDeadline_.reset();
    if (const std::optional<Key> key = decoder_.endOfInput()) keys_.push_back(*key);
}

int KeyInput::waitLimit(int wait_ms, Clock::time_point now) const {
    if (!escapeDeadline_) return wait_ms;
    const auto left = *escapeDeadline_ - now;
    // Rounded up, so a wait of 24.3 ms becomes 25 and the caller does not wake just short of the
    // deadline and spin.
    const int left_ms =
        left <= Clock::duration::zero()
            ? 0
            : static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
    return wait_ms < 0 ? left_ms : std::min(wait_ms, left_ms);
}

void KeyInput::expire(Clock::time_point now) {
    // Reaching the deadline exactly counts as passed, matching the zero waitLimit gives then.
    if (!escapeDeadline_ || now < *escapeDeadline_) return;
    escapeDeadline_.reset();
    if (const std::optional<Key> key = decoder_.flushPendingEscape()) keys_.push_back(*key);
}

std::optional<Key> KeyInput::peek() const {
    if (keys_.empty()) return std::nullopt;
    return keys_.front();
}

std::optional<Key> KeyInput::next() {
    if (keys_.empty()) return std::nullopt;
    const Key key = keys_.front();
    keys_.pop_front();
    return key;
}

}  // namespace af
