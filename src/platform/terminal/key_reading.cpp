/*
 * Reads a descriptor into a KeyInput until there is something to report: a key, an answer, the
 * end, a signal or the deadline. Each round first reports what the input already holds and blocks
 * only when that is nothing.
 */
#include "platform/terminal/key_reading.h"

#include <signal.h>

#include <array>
#include <chrono>
#include <string_view>

#include "platform/terminal/terminal.h"

namespace af {

ReadStop readKeysUntil(int fd, KeyInput& input, std::optional<KeyInput::Clock::time_point> deadline,
                       const sigset_t* waitMask, int wakeFd) {
    using Clock = KeyInput::Clock;
    for (;;) {
        input.expire(Clock::now());
        while (const std::optional<TerminalSignal> signal = input.takeSignal()) {
            // Process id 0 sends the signal to the caller's whole process group.
            const int number = *signal == TerminalSignal::interrupt ? SIGINT
                               : *signal == TerminalSignal::quit    ? SIGQUIT
                                                                    : SIGTSTP;
            ::kill(0, number);
        }
        if (input.answerNews()) return ReadStop::answer;
        if (input.hasKey()) return ReadStop::key;
        if (input.ended()) return ReadStop::ended;

        const Clock::time_point now = Clock::now();
        int wait_ms = -1;
        if (deadline) {
            // A deadline already past still gives one read with zero wait, so bytes that are ready
            // are taken before the deadline is reported.
            wait_ms =
                *deadline <= now
                    ? 0
                    : static_cast<int>(
                          std::chrono::ceil<std::chrono::milliseconds>(*deadline - now).count());
        }
        std::array<char, 4096> buffer;
        const ReadResult got =
            readBytes(fd, buffer, input.waitLimit(wait_ms, now), waitMask, wakeFd);
        switch (got.outcome) {
            case ReadOutcome::data:
                // The clock is read again because the read may have blocked: with a `now` 40 ms
                // old, a lone ESC's 25 ms wait would already be over.
                input.take(std::string_view(buffer.data(), got.size), Clock::now());
                break;
            case ReadOutcome::ended:
                input.end();
                break;
            case ReadOutcome::interrupted:
                input.expire(Clock::now());
                return input.hasKey() ? ReadStop::key : ReadStop::signal;
            case ReadOutcome::timedOut:
                // A lone ESC whose wait ran out is Esc at the top of the loop.
                input.expire(Clock::now());
                // The timeout may be the ESC's shorter wait, not the caller's deadline, so the
                // deadline is checked itself.
                if (!input.hasKey() && deadline && Clock::now() >= *deadline)
                    return ReadStop::deadline;
                break;
        }
    }
}

}  // namespace af
