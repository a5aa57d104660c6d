// What pollKey waits for on every display that reads a terminal or a pipe.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "../../support/pipe.h"
#include "../../support/pseudo_terminal.h"
#include "base/display.h"
#include "platform/screen/graphics_display.h"
#include "platform/terminal/headless_display.h"
#include "platform/terminal/terminal_view.h"
#include "platform/terminal/text_console.h"

namespace af {
namespace {

using namespace std::chrono_literals;

// A pass after a key may still draw what the key changed, so the poll after
// a key must not wait; the poll after one that found no key waits until the
// next key comes, so that an idle program costs nothing.
TEST(PollKey, WaitsForAKeyOnlyAfterAPollThatFoundNone) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<Display>(int keys, int screen)> open;
    };
    const Case cases[] = {
        {"headless", [](int keys, int) { return makeHeadlessDisplay(keys); }},
        {"text console",
         [](int keys, int screen) { return std::make_unique<TextConsole>(keys, screen); }},
        {"terminal view",
         [](int keys, int screen) -> std::unique_ptr<Display> {
             PresenterOpening opening =
                 openTerminalView(keys, screen, ColourDepth::ansi16, TerminalEncoding{});
             EXPECT_TRUE(opening.presenter) << opening.problem;
             return std::make_unique<GraphicsDisplay>(std::move(opening.presenter));
         }},
    };
    for (const Case& c : cases) {
        test::Pipe keys;
        // The screen: a terminal nobody reads, large enough for what little
        // is written here.
        const test::PseudoTerminal screen(30, 80, test::PtyOutput::unread);
        ASSERT_TRUE(screen.opened());
        {
            const std::unique_ptr<Display> display = c.open(keys.readEnd, screen.slave);
            ASSERT_TRUE(display) << c.name;
            EXPECT_EQ(display->pollKey(), std::nullopt) << c.name << ": the first poll";
            std::thread typist([&keys] {
                std::this_thread::sleep_for(50ms);
                keys.send("x");
                std::this_thread::sleep_for(50ms);
                keys.send("y");
            });
            EXPECT_EQ(display->pollKey(), Key::character('x')) << c.name << ": waited for";
            EXPECT_EQ(display->pollKey(), std::nullopt) << c.name << ": the pass after a key";
            EXPECT_EQ(display->pollKey(), Key::character('y')) << c.name << ": waited for";
            typist.join();
        }
    }
}

}  // namespace
}  // namespace af
