#include "help/help_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "help/help_text.h"
#include "recording_display.h"
#include "shell/cp866.h"

namespace af {
namespace {

TEST(HelpScreen, EachRowIsBlankedThenWrittenInWhite) {
    RecordingDisplay display;
    drawHelpPage(display, 100);
    ASSERT_EQ(display.calls.size(), 16u * 5u);
    for (int i = 0; i < 16; ++i) {
        const std::string move = "move " + std::to_string(11 + i) + " 2";
        const std::size_t at = static_cast<std::size_t>(i) * 5;
        const std::vector<std::string> row(display.calls.begin() + static_cast<long>(at),
                                           display.calls.begin() + static_cast<long>(at + 5));
        const std::vector<std::string> expected = {
            move, "line " + std::string(15, ' '), "colour 15", move,
            "line " + helpText()[static_cast<std::size_t>(99 + i)]};
        EXPECT_EQ(row, expected) << "row " << 11 + i;
    }
}

TEST(HelpScreen, PagesShowTheirLines) {
    struct Case {
        int top;
        int row;
        const char* utf8;
    };
    const Case cases[] = {
        {1, 11, "Программа для"},   {1, 26, "до 20 кораблей."},  {16, 11, "до 20 кораблей."},
        {16, 26, "Итак, D - тех-"}, {233, 11, "которому соот-"}, {233, 26, "==============="},
    };
    for (const Case& c : cases) {
        RecordingDisplay display;
        drawHelpPage(display, c.top);
        const std::size_t text = static_cast<std::size_t>(c.row - 11) * 5 + 4;
        ASSERT_LT(text, display.calls.size());
        EXPECT_EQ(display.calls[text], "line " + cp866(c.utf8))
            << "top " << c.top << " row " << c.row;
        EXPECT_EQ(display.calls[text - 1], "move " + std::to_string(c.row) + " 2")
            << "top " << c.top << " row " << c.row;
    }
}

}  // namespace
}  // namespace af
