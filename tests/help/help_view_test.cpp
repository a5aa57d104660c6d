/*
 * Checks helpTopAfterKey, which takes the number of the top line shown and a key and returns the
 * new top line. Down and Up move by 1, PgDn and PgUp by 15, and the result is held between 1 and
 * 233.
 */
#include "help/help_view.h"

#include <gtest/gtest.h>

namespace af {
namespace {

// Both ends clamp instead of refusing the step: PgUp from 10 would give -5 and lands on 1, PgDn
// from 225 would give 240 and lands on 233.
TEST(HelpView, KeySteps) {
    struct Case {
        const char* name;
        int top;
        Key key;
        int expected;
    };
    const Case cases[] = {
        {"Down", 1, Key::down, 2},
        {"Up on the first line", 1, Key::up, 1},
        {"PgUp on the first page", 1, Key::pgUp, 1},
        {"PgDn from the first page", 1, Key::pgDn, 16},
        {"PgUp back", 16, Key::pgUp, 1},
        {"PgUp short of a page", 10, Key::pgUp, 1},
        {"Up", 100, Key::up, 99},
        {"Down to the last page", 232, Key::down, 233},
        {"Down on the last page", 233, Key::down, 233},
        {"PgDn on the last page", 233, Key::pgDn, 233},
        {"PgDn short of a page", 225, Key::pgDn, 233},
        {"Up from the last page", 233, Key::up, 232},
        {"PgUp from the last page", 233, Key::pgUp, 218},
        {"Enter", 100, Key::enter, 100},
        {"Esc", 100, Key::esc, 100},
        {"Tab", 100, Key::tab, 100},
        {"Alt+H", 100, Key::altH, 100},
        {"Alt+A", 100, Key::altA, 100},
        {"letter", 100, Key::character('j'), 100},
        // The scan codes of Up and Down arrive as plain bytes too ('H', 'P').
        {"byte H", 100, Key::character(0x48), 100},
        {"byte P", 100, Key::character(0x50), 100},
    };
    for (const Case& c : cases) EXPECT_EQ(helpTopAfterKey(c.top, c.key), c.expected) << c.name;
}

TEST(HelpView, PgDnRepeatedStopsOnTheLastPage) {
    int top = 1;
    int presses = 0;
    // The limit of 100 presses ends the loop if the top stops short of 233.
    while (top != 233 && presses < 100) {
        top = helpTopAfterKey(top, Key::pgDn);
        ++presses;
    }
    EXPECT_EQ(top, 233);
    EXPECT_EQ(presses, 16);  // 1, 16, 31 ... 226, then held at 233
    EXPECT_EQ(helpTopAfterKey(top, Key::pgDn), 233);
}

}  // namespace
}  // namespace af
