#include "help/help_screen.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "../support/scripted_screen.h"
#include "base/cp866.h"
#include "base/run_end.h"
#include "help/help_text.h"
#include "recording_display.h"
#include "screen/main_screen.h"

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

using test::Step;

// A recording display that hands out scripted keys, then ends the input.
struct KeyedRecordingDisplay : RecordingDisplay {
    std::deque<std::optional<Key>> keys;
    void script(const std::vector<Step>& steps) {
        for (const Step& step : steps) keys.insert(keys.end(), step.keys.begin(), step.keys.end());
    }
    std::optional<Key> pollKey() override {
        if (keys.empty()) throw InputEnded();
        const std::optional<Key> key = keys.front();
        keys.pop_front();
        return key;
    }
};

TEST(HelpScreen, ShowsThePageAndRestoresTheMenuPanel) {
    struct Case {
        const char* name;
        int helpTop;  // at opening
        bool clever;
        std::vector<Step> steps;
        int shownTop;
    };
    const Case cases[] = {
        {"first opening", 1, false, {}, 1},
        {"PgDn", 1, false, {Key::pgDn}, 16},
        {"PgDn to the last page", 1, false, {Step::repeat(Key::pgDn, 16)}, 233},
        {"PgDn and Down past the last page",
         1,
         false,
         {Step::repeat(Key::pgDn, 20), Key::down},
         233},
        {"Up and PgUp on the first page", 1, false, {Key::up, Key::pgUp}, 1},
        {"Down and Up", 1, false, {Key::down, Key::down, Key::up}, 2},
        {"reopening where it was left", 100, false, {}, 100},
        {"Enter, Alt keys and others are ignored",
         1,
         false,
         {Key::enter, Key::altH, Key::altA, Key::altI, Key::altQ, Key::altS, Key::tab, "x"},
         1},
        {"the lamp as set", 1, true, {}, 1},
    };
    for (const Case& c : cases) {
        test::ScriptedScreen screen;
        Program program;
        program.helpTop = c.helpTop;
        program.settings.clever = c.clever;
        drawCleverLamp(screen.display, c.clever);
        const ScreenModel before = screen.screen();
        // The idle poll draws the page of the opening before any key.
        screen.script({Step::idlePoll()});
        screen.script(c.steps);
        screen.script({Key::esc});
        showHelp(program, screen.display);

        EXPECT_EQ(program.helpTop, c.shownTop) << c.name << ": kept for the next opening";
        ASSERT_TRUE(screen.atLastKey) << c.name;
        for (int i = 0; i < 16; ++i) {
            std::string line = helpText()[static_cast<std::size_t>(c.shownTop - 1 + i)];
            line.resize(helpLineWidth, ' ');
            EXPECT_EQ(test::cellText(*screen.atLastKey, 11 + i, 2, helpLineWidth), line)
                << c.name << ", row " << 11 + i;
            EXPECT_EQ(cellAt(*screen.atLastKey, 11 + i, 2),
                      (TextCell{static_cast<std::uint8_t>(line[0]), 15}))
                << c.name << ", row " << 11 + i << " in white";
        }
        EXPECT_TRUE(screen.screen().pixels == before.pixels) << c.name << ": the screen as before";
        EXPECT_TRUE(screen.screen().cells == before.cells) << c.name << ": the cells as before";
    }
}

TEST(HelpScreen, DrawsOnlyWhenThePageMoves) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int pagesDrawn;
    };
    const Case cases[] = {
        {"opening", {}, 1},
        {"idle polls", {Step::idlePoll(), Step::idlePoll()}, 1},
        {"Up and PgUp on the first page", {Key::up, Key::pgUp}, 1},
        {"ignored keys", {Key::enter, Key::altH, Key::altI, "q"}, 1},
        {"PgDn as the first key: only its page", {Key::pgDn}, 1},
        {"PgDn after the first page", {Step::idlePoll(), Key::pgDn}, 2},
        {"Down on the last page", {Step::idlePoll(), Step::repeat(Key::pgDn, 16), Key::down}, 17},
    };
    for (const Case& c : cases) {
        KeyedRecordingDisplay display;
        Program program;
        display.script(c.steps);
        display.script({Key::esc});
        showHelp(program, display);
        ASSERT_FALSE(display.calls.empty()) << c.name;
        EXPECT_EQ(display.calls.front(), "fillBox") << c.name << ": the panel cleared first";
        int pages = 0;
        for (const std::string& call : display.calls) pages += call == "move 11 2" ? 1 : 0;
        EXPECT_EQ(pages / 2, c.pagesDrawn) << c.name;  // two moves to row 11 a page
    }
}

TEST(HelpScreen, OnlyEscLeaves) {
    test::ScriptedScreen screen;
    Program program;
    screen.script({Key::enter, Key::altQ, Key::altS, Key::altH});
    EXPECT_THROW(showHelp(program, screen.display), InputEnded);
}

}  // namespace
}  // namespace af
