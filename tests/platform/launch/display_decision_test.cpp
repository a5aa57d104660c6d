/*
 * Checks planDisplay, which turns a situation into an ordered list of display kinds to try or a
 * problem text, then needsScreenProgram on that plan and seenOn on single kinds. Each table row
 * holds a DisplaySituation: whether the run is interactive, the display asked for, and three flags
 * that the row names tie to a desktop, terminal input and terminal output.
 */
#include "platform/launch/display_decision.h"

#include <gtest/gtest.h>

#include <vector>

namespace af {
namespace {

using Kinds = std::vector<DisplayKind>;
constexpr DisplayKind console = DisplayKind::textConsole;
constexpr DisplayKind headless = DisplayKind::headless;
constexpr DisplayKind view = DisplayKind::terminalView;
constexpr DisplayKind window = DisplayKind::window;

// A run that is not interactive gets the console even when "window" is asked for. A known name
// gives just that kind, whatever the flags say. With an empty name a desktop puts the window
// first, and what follows it or stands alone is the terminal view if both terminal flags are set,
// otherwise headless.
TEST(DisplayDecision, WhatEachSituationTries) {
    struct Case {
        const char* name;
        DisplaySituation situation;
        Kinds tries;
        bool problem;
    };
    const Case cases[] = {
        {"command line, whatever is asked", {false, "window", true, true, true}, {console}, false},
        {"command line into a pipe", {false, "", false, false, false}, {console}, false},
        {"none", {true, "none", true, true, true}, {headless}, false},
        {"terminal, asked without a terminal",
         {true, "terminal", false, false, false},
         {view},
         false},
        {"window, asked without a desktop", {true, "window", false, true, true}, {window}, false},
        {"default on a desktop in a terminal", {true, "", true, true, true}, {window, view}, false},
        {"default on a desktop from a pipe",
         {true, "", true, false, true},
         {window, headless},
         false},
        {"default in a terminal", {true, "", false, true, true}, {view}, false},
        {"default, output to a file", {true, "", false, true, false}, {headless}, false},
        {"default, nothing", {true, "", false, false, false}, {headless}, false},
        {"an unknown display", {true, "vga", true, true, true}, {}, true},
        {"a display in capitals", {true, "WINDOW", true, true, true}, {}, true},
    };
    for (const Case& c : cases) {
        const DisplayPlan plan = planDisplay(c.situation);
        EXPECT_EQ(plan.tries, c.tries) << c.name;
        EXPECT_EQ(!plan.problem.empty(), c.problem) << c.name << ": " << plan.problem;
        // Command-line runs are antifleet's own; every run of the graphics
        // screen is handed to antifleet-screen.
        EXPECT_EQ(needsScreenProgram(plan), c.situation.interactive && !c.problem) << c.name;
    }
    // The message is compared whole, with the rejected value quoted in it.
    EXPECT_EQ(planDisplay({true, "vga", false, false, false}).problem,
              "ANTIFLEET_DISPLAY must be window, terminal or none, not \"vga\"");
    // A value that would act on the terminal that shows the message is
    // shown escaped.
    EXPECT_EQ(planDisplay({true, "\x1b]0;T\a\\\"\xd0\xbe", false, false, false}).problem,
              "ANTIFLEET_DISPLAY must be window, terminal or none, not "
              "\"\\x1B]0;T\\x07\\x5C\\x22\\xD0\\xBE\"");
}

// The flag decides for the console; headless is unseen even with it set, and the window is seen
// even without it.
TEST(DisplayDecision, WhatIsSeen) {
    EXPECT_FALSE(seenOn(headless, true));
    EXPECT_TRUE(seenOn(console, true));
    EXPECT_FALSE(seenOn(console, false)) << "a transcript in a file is read later, if at all";
    EXPECT_TRUE(seenOn(view, true));
    EXPECT_TRUE(seenOn(window, false));
}

}  // namespace
}  // namespace af
