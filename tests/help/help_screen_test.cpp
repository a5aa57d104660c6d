#include "help/help_screen.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "../support/scripted_screen.h"
#include "base/cp866.h"
#include "base/run_end.h"
#include "help/help_text.h"
#include "help/help_view.h"
#include "screen/main_screen.h"

namespace af {
namespace {

using test::Step;

constexpr int firstHelpRow = 11;
constexpr int helpColumn = 2;

// Help line `number` (from 1) as its row shows it: filled with blanks to
// the panel's width.
std::string shownLine(int number) {
    std::string line = helpText()[static_cast<std::size_t>(number - 1)];
    line.resize(helpLineWidth, ' ');
    return line;
}

// The characters a row of the panel shows; a cell without text is blank.
std::string rowText(const ScreenModel& screen, int row) {
    std::string text;
    for (int column = helpColumn; column < helpColumn + helpLineWidth; ++column) {
        const auto cell = cellAt(screen, row, column);
        text += cell ? static_cast<char>(cell->character) : ' ';
    }
    return text;
}

// Each row of the page from `top` holds its line, the characters in white.
void expectPage(const ScreenModel& screen, int top, const std::string& name) {
    for (int i = 0; i < helpPageLines; ++i) {
        const int row = firstHelpRow + i;
        const std::string line = shownLine(top + i);
        EXPECT_EQ(rowText(screen, row), line) << name << ", row " << row;
        for (int c = 0; c < helpLineWidth; ++c) {
            const auto character = static_cast<std::uint8_t>(line[static_cast<std::size_t>(c)]);
            if (character == ' ') continue;
            EXPECT_EQ(cellAt(screen, row, helpColumn + c), (TextCell{character, 15}))
                << name << ", row " << row << ", column " << helpColumn + c << " in white";
        }
    }
}

// What the menu panel shows: "blank", "page N" for the page from line N, or
// "no whole page".
std::string panelShows(const ScreenModel& screen) {
    bool blank = true;
    for (int row = firstHelpRow; row < firstHelpRow + helpPageLines; ++row)
        blank = blank && rowText(screen, row) == std::string(helpLineWidth, ' ');
    if (blank) return "blank";
    for (int top = 1; top <= lastHelpTop; ++top) {
        bool same = true;
        for (int i = 0; i < helpPageLines && same; ++i)
            same = rowText(screen, firstHelpRow + i) == shownLine(top + i);
        if (same) return "page " + std::to_string(top);
    }
    return "no whole page";
}

// The panel as showHelp clears it, in a colour other than the page's.
void clearPanel(test::ScriptedScreen& screen) {
    clearMenuPanel(screen.display);
    screen.display.setColour(Colour::cyan);
}

TEST(HelpScreen, APageReplacesWhateverThePanelShowed) {
    struct Case {
        const char* name;
        std::optional<int> before;  // the page shown before, if any
        int top;
    };
    const Case cases[] = {
        {"on the cleared panel", std::nullopt, 100}, {"over the first page", 1, 100},
        {"shorter lines over longer ones", 100, 1},  {"over the last page", lastHelpTop, 16},
        {"the last page", 1, lastHelpTop},
    };
    for (const Case& c : cases) {
        test::ScriptedScreen screen;
        clearPanel(screen);
        if (c.before) drawHelpPage(screen.display, *c.before);
        drawHelpPage(screen.display, c.top);
        expectPage(screen.screen(), c.top, c.name);

        // Nothing of the page before is left: the pixels are those of the
        // page drawn on the cleared panel.
        test::ScriptedScreen fresh;
        clearPanel(fresh);
        drawHelpPage(fresh.display, c.top);
        for (int i = 0; i < helpPageLines; ++i)
            EXPECT_TRUE(test::sameCells(screen.screen(), fresh.screen(), firstHelpRow + i,
                                        helpColumn, helpLineWidth))
                << c.name << ": pixels of row " << firstHelpRow + i;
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
        test::ScriptedScreen screen;
        clearPanel(screen);
        drawHelpPage(screen.display, c.top);
        std::string line = cp866(c.utf8);
        line.resize(helpLineWidth, ' ');
        EXPECT_EQ(rowText(screen.screen(), c.row), line) << "top " << c.top << " row " << c.row;
    }
}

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
        {"Down", 1, false, {Key::down}, 2},
        {"Down and Up", 1, false, {Key::down, Key::down, Key::up}, 2},
        {"Up", 100, false, {Key::up}, 99},
        {"PgDn", 1, false, {Key::pgDn}, 16},
        {"PgDn twice", 1, false, {Key::pgDn, Key::pgDn}, 31},
        {"PgUp", 100, false, {Key::pgUp}, 85},
        {"PgUp short of a page", 10, false, {Key::pgUp}, 1},
        {"PgDn short of a page", 225, false, {Key::pgDn}, lastHelpTop},
        {"PgDn to the last page", 1, false, {Step::repeat(Key::pgDn, 16)}, lastHelpTop},
        {"PgDn and Down past the last page",
         1,
         false,
         {Step::repeat(Key::pgDn, 20), Key::down},
         lastHelpTop},
        {"PgUp and Up from the last page", lastHelpTop, false, {Key::pgUp, Key::up}, 217},
        {"Up and PgUp on the first page", 1, false, {Key::up, Key::pgUp}, 1},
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
        expectPage(*screen.atLastKey, c.shownTop, c.name);
        EXPECT_TRUE(screen.screen().pixels == before.pixels) << c.name << ": the screen as before";
        EXPECT_TRUE(screen.screen().cells == before.cells) << c.name << ": the cells as before";
    }
}

// What the presenter is given: the cleared panel first, then a page each
// time the page moves, and nothing for a key that leaves it where it is.
TEST(HelpScreen, ShowsAPageOnlyWhenItMoves) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> shown;  // by each present in turn
    };
    std::vector<std::string> everyPage = {"blank"};
    for (int top = 1; top < lastHelpTop; top += helpPageStep)
        everyPage.push_back("page " + std::to_string(top));
    everyPage.push_back("page " + std::to_string(lastHelpTop));
    const Case cases[] = {
        // The page drawn on the pass of Esc gives way to the menu panel at once.
        {"Esc at once", {}, {"blank"}},
        {"idle polls", {Step::idlePoll(), Step::idlePoll()}, {"blank", "page 1"}},
        {"Up and PgUp on the first page", {Key::up, Key::pgUp}, {"blank", "page 1"}},
        {"ignored keys", {Key::enter, Key::altH, Key::altI, "q"}, {"blank", "page 1"}},
        {"PgDn as the first key: only its page", {Key::pgDn}, {"blank", "page 16"}},
        {"PgDn after the first page",
         {Step::idlePoll(), Key::pgDn},
         {"blank", "page 1", "page 16"}},
        {"Down and Up",
         {Step::idlePoll(), Key::down, Key::up},
         {"blank", "page 1", "page 2", "page 1"}},
        {"Down and PgDn on the last page",
         {Step::idlePoll(), Step::repeat(Key::pgDn, 16), Key::down, Key::pgDn},
         everyPage},
    };
    for (const Case& c : cases) {
        test::ScriptedScreen screen;
        screen.keepPresented = true;
        Program program;
        screen.script(c.steps);
        screen.script({Key::esc});
        showHelp(program, screen.display);
        std::vector<std::string> shown;
        for (const ScreenModel& presented : screen.presented)
            shown.push_back(panelShows(presented));
        EXPECT_EQ(shown, c.shown) << c.name;
        ASSERT_FALSE(screen.presented.empty()) << c.name;
        for (int y = 155; y < screenHeight; ++y)
            for (int x = 0; x <= 130; ++x)
                ASSERT_EQ(pixelAt(screen.presented.front(), x, y), 0)
                    << c.name << ": the panel cleared at (" << x << ", " << y << ")";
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
