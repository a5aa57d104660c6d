/*
 * Drives a display that has no screen of its own through real file descriptors, a pipe or a
 * pseudo-terminal, and looks at the keys that come out. Bytes are written at one end, the display
 * reads them at the other, and pollKey hands over the decoded keys. Closing the write end of a
 * pipe is what leads to InputEnded, which drain relies on to stop.
 */
#include "platform/terminal/headless_display.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../../support/pipe.h"
#include "../../support/pseudo_terminal.h"
#include "../../support/temp_folder.h"
#include "base/run_end.h"

namespace af {
namespace {

// Gathers keys until pollKey throws InputEnded, so the caller must have closed the write end
// first.
std::vector<Key> drain(Display& display) {
    std::vector<Key> keys;
    try {
        // A poll that yields no key uses up a turn too, so input that never ends fails the test
        // instead of hanging it.
        for (int polls = 0; polls < 1000; ++polls)
            if (auto key = display.pollKey()) keys.push_back(*key);
        ADD_FAILURE() << "input never ended";
    } catch (const InputEnded&) {
    }
    return keys;
}

TEST(HeadlessDisplay, ScriptedBytesAreKeysAndTheirEndIsInputEnded) {
    test::Pipe pipe;
    auto display = makeHeadlessDisplay(pipe.readEnd);
    // The last ESC has nothing after it, and the end of input turns it into Esc; the one before i
    // makes Alt+I.
    pipe.send("abc\r\x1b[B\x1bi\x1b");
    pipe.closeWriteEnd();
    const std::vector<Key> expected = {Key::character('a'),
                                       Key::character('b'),
                                       Key::character('c'),
                                       Key::enter,
                                       Key::down,
                                       Key::altI,
                                       Key::esc};
    EXPECT_EQ(drain(*display), expected);
    // After the end, waiting returns at once instead of hanging.
    display->waitForKey();
    display->consumeKey();
}

TEST(HeadlessDisplay, KeysTypedOnATerminalAreInItsEncoding) {
    test::PseudoTerminal terminal(30, 80, test::PtyOutput::unread);
    ASSERT_TRUE(terminal.opened());
    auto display = makeHeadlessDisplay(terminal.slave, ".", TerminalEncoding{CodePage::koi8r});
    // Ж И in KOI8-R, and an x that ends the reading whatever came before.
    ASSERT_TRUE(terminal.type("\xf6\xe9x"));
    std::vector<Key> keys;
    // Stopping at x rather than after three keys lets a wrong count reach the comparison below
    // instead of blocking.
    while (keys.empty() || keys.back() != Key::character('x')) {
        display->waitForKey();
        if (auto key = display->pollKey()) keys.push_back(*key);
    }
    // Keys carry code page 866 bytes: 0xF6 from the terminal is Ж, which is 0x86 there.
    EXPECT_EQ(keys,
              (std::vector<Key>{Key::character(0x86), Key::character(0x88), Key::character('x')}));
}

TEST(HeadlessDisplay, WaitForKeyLeavesTheKeyQueued) {
    test::Pipe pipe;
    auto display = makeHeadlessDisplay(pipe.readEnd);
    pipe.send("x");
    display->waitForKey();
    auto key = display->pollKey();
    // Stops here if there is no key, since the next line dereferences it.
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(*key, Key::character('x'));
    EXPECT_FALSE(display->pollKey().has_value());  // nothing more, input still open
}

TEST(HeadlessDisplay, F12SavesTheScreenAndNoLoopSeesIt) {
    const test::TempFolder shots;
    const std::filesystem::path& folder = shots.path;
    {
        // The block destroys the display and the pipe before the folder is searched.
        test::Pipe pipe;
        auto display = makeHeadlessDisplay(pipe.readEnd, folder);
        display->enterGraphicsMode();
        display->writeText("A");
        // F12, z, F12: drain gets z alone, and each F12 leaves a numbered picture.
        pipe.send("\x1b[24~z\x1b[24~");
        pipe.closeWriteEnd();
        EXPECT_EQ(drain(*display), std::vector<Key>{Key::character('z')});
    }
    EXPECT_TRUE(std::filesystem::exists(folder / "antifleet-001.png"));
    EXPECT_TRUE(std::filesystem::exists(folder / "antifleet-002.png"));
}

}  // namespace
}  // namespace af
