#include "platform/terminal/key_input.h"

#include <gtest/gtest.h>

namespace af {
namespace {

using Clock = KeyInput::Clock;
using std::chrono::milliseconds;

// A lone ESC from a terminal is Esc only once its wait is over; the wait a
// caller may block for is cut so that it wakes in time.
TEST(KeyInput, LoneEscapeWaitsOnATerminalOnly) {
    const Clock::time_point t0{};
    KeyInput terminal(KeyDecoderMode::terminal);
    terminal.take("\x1b", t0);
    EXPECT_FALSE(terminal.hasKey());
    EXPECT_EQ(terminal.waitLimit(-1, t0), escapeWait_ms);
    EXPECT_EQ(terminal.waitLimit(10, t0), 10);
    EXPECT_EQ(terminal.waitLimit(100, t0 + milliseconds(20)), escapeWait_ms - 20);
    terminal.expire(t0 + milliseconds(escapeWait_ms - 1));
    EXPECT_FALSE(terminal.hasKey());
    terminal.expire(t0 + milliseconds(escapeWait_ms));
    EXPECT_EQ(terminal.next(), Key::esc);
    EXPECT_EQ(terminal.waitLimit(-1, t0), -1);  // no deadline left

    // A letter in time makes it Alt.
    terminal.take("\x1b", t0);
    terminal.take("q", t0 + milliseconds(5));
    EXPECT_EQ(terminal.next(), Key::altQ);
    EXPECT_EQ(terminal.waitLimit(-1, t0), -1);

    KeyInput pipe(KeyDecoderMode::pipe);
    pipe.take("\x1b", t0);
    EXPECT_EQ(pipe.waitLimit(-1, t0), -1);  // timing tells nothing on a pipe
    pipe.expire(t0 + milliseconds(1000));
    EXPECT_FALSE(pipe.hasKey());
    pipe.end();
    EXPECT_TRUE(pipe.ended());
    EXPECT_EQ(pipe.next(), Key::esc);
    EXPECT_FALSE(pipe.next().has_value());
}

}  // namespace
}  // namespace af
