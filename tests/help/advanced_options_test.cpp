/*
 * Checks the dialog that sets the drive mass limit and the minimum speed gain, from the text of
 * its value rows up to whole runs with scripted keys. The pure formatting and the drawing of the
 * items are tested by direct calls. The other tests queue keys on a ScriptedScreen, call
 * showAdvancedOptions, then compare the settings left in Program and the screen kept in atLastKey.
 * The script has to be queued before the call, which returns only on Enter and throws InputEnded
 * when the keys run out.
 */
#include "help/advanced_options.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "../support/scripted_screen.h"
#include "base/run_end.h"
#include "screen/main_screen.h"

namespace af {
namespace {

// The speed row shows 1 minus the gain, to three decimals, so a larger gain reads as a smaller
// limit: 0.025 gives 0.975. The drive mass is shown as it is, padded to three characters.
TEST(AdvancedOptions, ValueRows) {
    struct Case {
        const char* name;
        float driveMassLimit;
        float minSpeedGain;
        const char* driveMassRow;
        const char* speedRow;
    };
    // The hex floats spell out exact values that decimal literals would hide. 0x1.ffffe8p-1f is
    // about 0.0000007 below 1 and must still print as 0.000; 0x1.0cccc2p-1f is slightly under
    // 0.525 and must print as 0.475.
    const Case cases[] = {
        {"start values", 50.0f, 0.025f, "limit= 50%", "limit=  0.975"},
        {"top and no gain", 100.0f, 0.0f, "limit=100%", "limit=  1.000"},
        {"bottom and gain just below 1", 0.0f, 0x1.ffffe8p-1f, "limit=  0%", "limit=  0.000"},
        {"after drift", 7.0f, 0x1.0cccc2p-1f, "limit=  7%", "limit=  0.475"},
    };
    for (const Case& c : cases) {
        const DesignSettings settings{false, c.driveMassLimit, c.minSpeedGain};
        EXPECT_EQ(optionValueRow(OptionItem::driveMass, settings), c.driveMassRow) << c.name;
        EXPECT_EQ(optionValueRow(OptionItem::speed, settings), c.speedRow) << c.name;
    }
}

using test::Step;

// The text of a row from column 2, every character in `colour`.
void expectRow(const ScreenModel& screen, int row, const std::string& text, int colour,
               const std::string& name) {
    EXPECT_EQ(test::cellText(screen, row, 2, static_cast<int>(text.size())), text)
        << name << ", row " << row;
    // Comparing whole cells catches a wrong colour, which the text check above cannot see. A cell
    // without text fails too.
    for (std::size_t i = 0; i < text.size(); ++i)
        EXPECT_EQ(cellAt(screen, row, 2 + static_cast<int>(i)),
                  (TextCell{static_cast<std::uint8_t>(text[i]), static_cast<std::uint8_t>(colour)}))
            << name << ", row " << row << " column " << 2 + i;
}

TEST(AdvancedOptions, SelectedItemInYellowTheOtherInWhite) {
    struct Case {
        const char* name;
        OptionItem selected;
    };
    const Case cases[] = {{"drive mass selected", OptionItem::driveMass},
                          {"speed selected", OptionItem::speed}};
    for (const Case& c : cases) {
        test::ScriptedScreen screen;
        clearMenuPanel(screen.display);
        // Cyan is neither of the expected colours, so a row drawn without setting its own colour
        // would fail.
        screen.display.setColour(Colour::cyan);
        drawOptionItems(screen.display, DesignSettings{}, c.selected);
        const bool driveMass = c.selected == OptionItem::driveMass;
        expectRow(screen.screen(), 13, "Drive mass", driveMass ? 14 : 15, c.name);
        expectRow(screen.screen(), 14, "limit= 50%", driveMass ? 14 : 15, c.name);
        expectRow(screen.screen(), 15, "'Clever' Speed", driveMass ? 15 : 14, c.name);
        expectRow(screen.screen(), 16, "limit=  0.975", driveMass ? 15 : 14, c.name);
        // The selected item comes last, so yellow is the colour left set.
        EXPECT_EQ(screen.screen().colour, 14) << c.name;
    }
}

TEST(AdvancedOptions, DialogInTheMenuPanel) {
    struct Case {
        const char* name;
        DesignSettings start;
        // Played after opening; the loop below adds the idle poll and the Enter that closes the
        // dialog.
        std::vector<Step> steps;
        OptionItem selected;
        const char* driveMassRow;
        const char* speedRow;
        // Compared exactly with the settings after closing, since the rounded rows would hide a
        // small drift in the value.
        float driveMassLimit;
        float minSpeedGain;
    };
    const DesignSettings initial{};
    // PgUp raises the limit shown, so on the speed it lowers the gain by 0.005: five presses take
    // 0.025 to exactly 0, and three more change nothing. PgDn needs 195 steps to bring the gain
    // from 0.025 to about 1, so 250 presses run well past the end, where it must stay just below
    // 1. With two items, Up from the first wraps round to the second.
    const Case cases[] = {
        {"opening", initial, {}, OptionItem::driveMass, "limit= 50%", "limit=  0.975", 50, 0.025f},
        {"PgUp twice and PgDn",
         initial,
         {Key::pgUp, Key::pgUp, Key::pgDn},
         OptionItem::driveMass,
         "limit= 51%",
         "limit=  0.975",
         51,
         0.025f},
        {"PgUp at 100",
         {false, 100, 0.025f},
         {Key::pgUp},
         OptionItem::driveMass,
         "limit=100%",
         "limit=  0.975",
         100,
         0.025f},
        {"PgDn at 0",
         {false, 0, 0.025f},
         {Key::pgDn},
         OptionItem::driveMass,
         "limit=  0%",
         "limit=  0.975",
         0,
         0.025f},
        {"speed PgUp five times",
         initial,
         {Key::down, Step::repeat(Key::pgUp, 5)},
         OptionItem::speed,
         "limit= 50%",
         "limit=  1.000",
         50,
         0},
        {"speed PgUp beyond",
         initial,
         {Key::down, Step::repeat(Key::pgUp, 8)},
         OptionItem::speed,
         "limit= 50%",
         "limit=  1.000",
         50,
         0},
        {"speed PgDn held",
         initial,
         {Key::down, Step::repeat(Key::pgDn, 250)},
         OptionItem::speed,
         "limit= 50%",
         "limit=  0.000",
         50,
         0x1.ffffe8p-1f},
        {"Up selects the speed",
         initial,
         {Key::up, Key::pgUp},
         OptionItem::speed,
         "limit= 50%",
         "limit=  0.980",
         50,
         0.025f - 0.005f},
        {"Down twice back to drive mass",
         initial,
         {Key::down, Key::down, Key::pgDn},
         OptionItem::driveMass,
         "limit= 49%",
         "limit=  0.975",
         49,
         0.025f},
        {"Esc and the Alt keys are ignored",
         initial,
         {Key::esc, Key::altQ, Key::altH, Key::altA, Key::tab, "x", Key::pgUp},
         OptionItem::driveMass,
         "limit= 51%",
         "limit=  0.975",
         51,
         0.025f},
        {"the lamp as set",
         {true, 50, 0.025f},
         {},
         OptionItem::driveMass,
         "limit= 50%",
         "limit=  0.975",
         50,
         0.025f},
    };
    for (const Case& c : cases) {
        test::ScriptedScreen screen;
        Program program;
        program.settings = c.start;
        // The lamp is drawn before the snapshot so that the comparison at the end also covers it,
        // lit or not.
        drawCleverLamp(screen.display, c.start.clever);
        const ScreenModel before = screen.screen();
        // A step shows on the pass after it: the idle poll draws the last one.
        screen.script(c.steps);
        screen.script({Step::idlePoll(), Key::enter});
        showAdvancedOptions(program, screen.display);

        EXPECT_EQ(program.settings.driveMassLimit, c.driveMassLimit) << c.name;
        EXPECT_EQ(program.settings.minSpeedGain, c.minSpeedGain) << c.name;
        EXPECT_EQ(program.settings.clever, c.start.clever) << c.name;
        // Guards the dereferences below; a failure here ends the whole test, so later cases are
        // not run.
        ASSERT_TRUE(screen.atLastKey) << c.name;
        const bool driveMass = c.selected == OptionItem::driveMass;
        expectRow(*screen.atLastKey, 13, "Drive mass", driveMass ? 14 : 15, c.name);
        expectRow(*screen.atLastKey, 14, c.driveMassRow, driveMass ? 14 : 15, c.name);
        expectRow(*screen.atLastKey, 15, "'Clever' Speed", driveMass ? 15 : 14, c.name);
        expectRow(*screen.atLastKey, 16, c.speedRow, driveMass ? 15 : 14, c.name);
        EXPECT_FALSE(cellAt(*screen.atLastKey, 17, 2)) << c.name << ": the menu lines are gone";
        EXPECT_TRUE(screen.screen().pixels == before.pixels) << c.name << ": the screen as before";
        EXPECT_TRUE(screen.screen().cells == before.cells) << c.name << ": the cells as before";
    }
}

// The values live in Program and outlast the dialog, but the selection does not. The first run
// leaves on the speed; PgUp in the second must then step the drive mass from 50 to 51 and leave
// the gain alone.
TEST(AdvancedOptions, ReopeningStartsOnDriveMassWithTheValuesSet) {
    test::ScriptedScreen screen;
    Program program;
    screen.script({Key::down, Key::pgUp, Key::enter});
    showAdvancedOptions(program, screen.display);
    screen.script({Step::idlePoll(), Key::pgUp, Key::enter});
    showAdvancedOptions(program, screen.display);
    EXPECT_EQ(program.settings.driveMassLimit, 51);
    // Written as the subtraction the step performs, because its float result need not equal the
    // literal 0.02f.
    EXPECT_EQ(program.settings.minSpeedGain, 0.025f - 0.005f);
    ASSERT_TRUE(screen.atLastKey);
    expectRow(*screen.atLastKey, 13, "Drive mass", 14, "second opening");
    expectRow(*screen.atLastKey, 16, "limit=  0.980", 15, "second opening");
}

TEST(AdvancedOptions, AStepShowsOnThePassAfterIt) {
    test::ScriptedScreen screen;
    screen.queued = true;
    Program program;
    // With no idle poll before Enter, the screen kept at the last key lags one key behind the
    // state: the selection has already moved to the speed, yet the drive mass is still yellow.
    screen.script({Key::pgUp, Key::down, Key::enter});
    showAdvancedOptions(program, screen.display);
    EXPECT_EQ(program.settings.driveMassLimit, 51);
    ASSERT_TRUE(screen.atLastKey);
    // Drawn by the pass of Down, after PgUp's pass stepped the value and
    // before Down moved the selection.
    expectRow(*screen.atLastKey, 14, "limit= 51%", 14, "the pass of Down");
    expectRow(*screen.atLastKey, 15, "'Clever' Speed", 15, "the pass of Down");
}

TEST(AdvancedOptions, OnlyEnterLeaves) {
    test::ScriptedScreen screen;
    Program program;
    // The script holds no Enter. If one of these keys closed the dialog, the call would return
    // normally and the expected exception would be missing.
    screen.script({Key::esc, Key::altQ, Key::altA});
    EXPECT_THROW(showAdvancedOptions(program, screen.display), InputEnded);
}

}  // namespace
}  // namespace af
