#include "platform/terminal/key_reading.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <optional>
#include <string>

#include "../../support/pipe.h"

namespace af {
namespace {

using Clock = KeyInput::Clock;

TEST(ReadKeysUntil, StopsAtAKeyTheEndOrTheDeadline) {
    struct Case {
        const char* name;
        std::string sent;
        bool closed;  // the writer gone after `sent`
        ReadStop stop;
        std::optional<Key> key;
    };
    const Case cases[] = {
        {"a byte already there, deadline past", "a", false, ReadStop::key, Key::character('a')},
        {"half a sequence, then nothing", "\x1b[", false, ReadStop::deadline, std::nullopt},
        {"nothing at all", "", false, ReadStop::deadline, std::nullopt},
        {"the end after a key", "b", true, ReadStop::key, Key::character('b')},
        {"the end alone", "", true, ReadStop::ended, std::nullopt},
        {"a lone ESC at the end is Esc", "\x1b", true, ReadStop::key, Key::esc},
    };
    for (const Case& c : cases) {
        test::Pipe pipe;
        KeyInput input(KeyDecoderMode::pipe);
        pipe.send(c.sent);
        if (c.closed) pipe.closeWriteEnd();
        EXPECT_EQ(readKeysUntil(pipe.readEnd, input, Clock::now()), c.stop) << c.name;
        EXPECT_EQ(input.next(), c.key) << c.name;
    }
}

TEST(ReadKeysUntil, KeysThatComeInPiecesAreWaitedFor) {
    test::Pipe pipe;
    KeyInput input(KeyDecoderMode::pipe);
    pipe.send("\x1b[");
    EXPECT_EQ(readKeysUntil(pipe.readEnd, input, Clock::now()), ReadStop::deadline);
    pipe.send("B");
    EXPECT_EQ(readKeysUntil(pipe.readEnd, input, std::nullopt), ReadStop::key);
    EXPECT_EQ(input.next(), Key::down);
}

extern "C" {
static void ignoreSignal(int) {}
}

// The terminal view lets SIGWINCH through only while it waits; a resize
// must end the wait, not be lost in it.
TEST(ReadKeysUntil, ASignalLetThroughEndsTheWait) {
    struct sigaction action = {};
    action.sa_handler = ignoreSignal;
    sigemptyset(&action.sa_mask);
    struct sigaction previous = {};
    ASSERT_EQ(::sigaction(SIGUSR1, &action, &previous), 0);
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    sigset_t before;
    ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &blocked, &before), 0);
    sigset_t waitMask = before;
    sigdelset(&waitMask, SIGUSR1);

    test::Pipe pipe;
    KeyInput input(KeyDecoderMode::pipe);
    ::raise(SIGUSR1);  // pending until the wait lets it through
    // A deadline, so that a lost signal fails the test instead of hanging it.
    EXPECT_EQ(
        readKeysUntil(pipe.readEnd, input, Clock::now() + std::chrono::seconds(10), &waitMask),
        ReadStop::signal);

    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    ::sigaction(SIGUSR1, &previous, nullptr);
}

}  // namespace
}  // namespace af
