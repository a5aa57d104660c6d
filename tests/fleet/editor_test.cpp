/*
 * Runs the fleet editor over scripted keys on a screen held in memory, then checks what was stored
 * in the Program and what was drawn. Most tests go through EditorRun, which keeps the screen as it
 * was before the first key, plays the steps, adds a final Esc and leaves the result to be
 * inspected. Tests that need a fleet beforehand, the exit value or an unfinished script set up the
 * screen and call runEditor themselves. The scripts count keys from field 1: fields 1 to 4 are the
 * own techs, 5 the ship's name and 6 to 15 the numeric columns of the table. The last test sends
 * raw bytes through a pipe instead of scripted keys.
 */
#include "fleet/editor.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "../support/scripted_screen.h"
#include "base/cp866.h"
#include "base/run_end.h"
#include "platform/terminal/headless_display.h"
#include "screen/field_layout.h"
#include "screen/main_screen.h"

namespace af {
namespace {

using test::Step;

const Key tab = Key::tab;
const Key enter = Key::enter;
const Key bs = Key::backspace;
const Key up = Key::up;
const Key down = Key::down;

// From field 1 at the start, Tab to field n.
Step toField(int n) {
    // Counts from field 1, so toField(6) is five Tabs and toField(1) none. After an Enter has
    // moved the cursor the same count ends elsewhere.
    return Step::repeat(tab, n - 1);
}

// In a numeric table column: "1" and Down on each ship above, so that the
// cursor stands on `ship`.
Step downTo(int ship) {
    // The digit is needed because Down on an empty cell doesn't move. So downTo(3) leaves a 1
    // stored for ships 1 and 2 in that column, and downTo(1) adds no keys.
    Step step{""};
    for (int i = 1; i < ship; ++i) {
        step.keys.emplace_back(Key::character('1'));
        step.keys.emplace_back(down);
    }
    return step;
}

// Both ends are included; a first above the last gives an empty list.
std::vector<int> ships(int first, int last) {
    std::vector<int> all;
    for (int n = first; n <= last; ++n) all.push_back(n);
    return all;
}

// The four own techs 1, 2, 3, 4 stored with Enter; the cursor then in field 5.
Step ownTechs() {
    // The fourth Enter completes the own techs, and from then on Tab from field 15 goes to field 5
    // instead of field 1, unless the lock is switched off in the hooks.
    return Step{"1\r2\r3\r4\r"};
}

// The editor on the start screen, run over a script with Esc at its end.
struct EditorRun {
    // The order of these members matters: start is a copy made from screen, so screen has to be
    // constructed before it.
    test::ScriptedScreen screen;
    Program program;
    ScreenModel start = screen.screen();

    // The added Esc stores text still being typed, as Enter would. A script ending in digits
    // therefore leaves them stored, and a case that wants nothing stored has to empty the text
    // first, with Tab or Up for example.
    explicit EditorRun(const std::vector<Step>& steps, const EditorHooks& hooks = {}) {
        screen.script(steps);
        screen.script({Key::esc});
        runEditor(program, screen.display, hooks);
    }
    // Refers to the live screen, which after the constructor shows the state the editor was left
    // in; start stays as it was before the keys.
    const ScreenModel& now() const { return screen.screen(); }
};

// A stored number: ship 0 for the own techs (column 1-4 in D, W, S, C order).
struct Target {
    // For a ship the column counts from field 6, so field 11 is column 6 and field 15 is column
    // 10.
    int ship = 0;
    int column = 1;
};
Target own(int order) {
    return {0, order};
}
Target ship(int n, int column) {
    return {n, column};
}

// A number that was never stored reads as -1, which is what the cases for keys that store nothing
// expect.
float valueAt(const Program& program, Target t) {
    return t.ship == 0 ? techLevel(program.own, t.column)
                       : column(program.enemies.row(t.ship), t.column);
}

// Each case gets an editor and a Program of its own, so nothing stored in one case is seen by the
// next.
TEST(Editor, StoresNumbers) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        Target target;
        float expected;
    };
    // The Tab counts follow the ring of 15 fields. After ownTechs the cursor is in field 5, ten
    // Tabs reach 15 and the eleventh returns to 5, so the "7" of the lock case goes into a name.
    // With an own tech still missing the ring passes through field 1: from field 7, fourteen Tabs
    // come round to 6. Enter in the table goes to the next field on ship 1, whichever ship the
    // cursor was on.
    const Case cases[] = {
        {"Enter stores own D", {"7", enter}, own(1), 7},
        {"own W in field 2", {tab, "6", enter}, own(2), 6},
        {"own C in field 4", {toField(3), "4", enter, "3", enter}, own(4), 3},
        {"Tab stores nothing", {"7", tab}, own(1), -1},
        {"Tab empties the text", {"7", tab, enter}, own(2), -1},
        {"Enter with nothing typed does not move", {enter, "7", enter}, own(1), 7},
        {"Backspace takes the last character", {"78", bs, "9", enter}, own(1), 79},
        {"Backspace with nothing typed", {bs, "5", enter}, own(1), 5},
        {"Enter after Backspace to empty does nothing", {"5", bs, enter, "6", enter}, own(1), 6},
        {"a fifth digit is ignored", {"12345", enter}, own(1), 1234},
        {"only digits and points are typed", {"1a-2 ", enter}, own(1), 12},
        {"1.2.", {"1.2.", enter}, own(1), 1.2f},
        {"1..5", {"1..5", enter}, own(1), 1},
        {"a lone point", {".", enter}, own(1), 0},
        {".5", {".5", enter}, own(1), 0.5f},
        {"9999", {"9999", enter}, own(1), 9999},
        // Four characters are too few to come near a single's midpoint.
        {"a long text keeps its first four typeable characters",
         {"-0.99999997019767761230468749999", enter},
         own(1),
         0.99f},
        {"Up and Down do nothing in own techs", {"5", down, up, enter}, own(1), 5},
        {"Esc stores the text first", {"5"}, own(1), 5},
        {"a comma is the decimal point", {"2,5", enter}, own(1), 2.5f},
        {"a comma after a point is a second point", {"1.2,5", enter}, own(1), 1.2f},
        {"the lock keeps own D", {ownTechs(), Step::repeat(tab, 11), "7", enter}, own(1), 1},
        {"the last own tech in field 2",
         {"1\r", tab, "3\r4\r", Step::repeat(tab, 12), "2", enter},
         own(2),
         2},
        {"Enter stores ship 1's D", {toField(6), "20", enter}, ship(1, 1), 20},
        {"field 15 is tech C", {toField(15), "3", enter}, ship(1, 10), 3},
        {"Down stores ship 3's A", {toField(7), downTo(3), "12", down}, ship(3, 2), 12},
        {"Down on an empty cell does nothing", {toField(6), down, "5", enter}, ship(1, 1), 5},
        {"Down past a stored value",
         {toField(6), "5", enter, Step::repeat(tab, 14), down, "6", enter},
         ship(2, 1),
         6},
        {"Down past a stored value keeps it",
         {toField(6), "5", enter, Step::repeat(tab, 14), down, "6", enter},
         ship(1, 1),
         5},
        {"Down on ship 19 does not store",
         {toField(6), downTo(19), "9", down, tab},
         ship(19, 1),
         -1},
        {"Enter on ship 19 does", {toField(6), downTo(19), "9", down, enter}, ship(19, 1), 9},
        {"Up drops the text", {toField(6), "1", down, "77", up, enter}, ship(2, 1), -1},
        {"after Up the text goes to the upper ship",
         {toField(6), "1", down, "77", up, "3", enter},
         ship(1, 1),
         3},
        {"Up on ship 1 does nothing", {toField(6), up, "4", down}, ship(1, 1), 4},
        {"Enter on ship 7's count", {toField(11), downTo(7), "3", enter}, ship(7, 6), 3},
        {"then field 12 on ship 1",
         {toField(11), downTo(7), "3", enter, "8", enter},
         ship(1, 7),
         8},
        {"the dialogs keep the typed text",
         {"5", Key::altH, Key::pgDn, Key::esc, Key::altA, Key::pgUp, enter, Key::altI, Key::altS,
          "6", enter},
         own(1),
         56},
    };
    for (const Case& c : cases) {
        EditorRun run(c.steps);
        // Compared as exact floats: the expected value has to be the single nearest to the typed
        // text, hence the f on fractions such as 1.2f.
        EXPECT_EQ(valueAt(run.program, c.target), c.expected) << c.name;
    }
}

TEST(Editor, StoresNames) {
    // Names are compared byte for byte, so spaces and control characters count.
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int ship;
        std::string expected;  // code page 866
    };
    // In the case with a name of spaces, Enter leads to field 6 and fourteen Tabs return to 5;
    // Down then stays on ship 1 and the X lands there. With "A" stored instead, the same keys move
    // on and the B goes to ship 2. Storing the last own tech jumps from field 2 straight to the
    // name, which is why the N is found in ship 1's name.
    const Case cases[] = {
        {"spaces kept", {toField(5), " Ab c ", enter}, 1, " Ab c "},
        {"a ninth character is ignored", {toField(5), "ABCDEFGHI", enter}, 1, "ABCDEFGH"},
        {"any one-byte key", {toField(5), "Щ9.\x01\x7f", enter}, 1, cp866("Щ9.") + "\x01\x7f"},
        {"extended keys are not typed",
         {toField(5), "A", Key::pgUp, Key::f12, "B", enter},
         1,
         "AB"},
        {"Backspace", {toField(5), "AB", bs, "C", enter}, 1, "AC"},
        {"Down stores the name", {toField(5), "Raider", down}, 1, "Raider"},
        {"Down on a name of spaces does nothing",
         {toField(5), "  ", enter, Step::repeat(tab, 14), down, "X", enter},
         1,
         "X"},
        {"Down past a stored name",
         {toField(5), "A", enter, Step::repeat(tab, 14), down, "B", enter},
         2,
         "B"},
        {"Tab from 15 lands in the name once own techs are in",
         {ownTechs(), Step::repeat(tab, 11), "7", enter},
         1,
         "7"},
        {"the last own tech in field 2 leads to the name",
         {"1\r", tab, "3\r4\r", Step::repeat(tab, 12), "2\r", "N", enter},
         1,
         "N"},
    };
    for (const Case& c : cases) {
        EditorRun run(c.steps);
        EXPECT_EQ(run.program.enemies.row(c.ship).name, c.expected) << c.name;
    }
}

// The red heading shows which field the cursor is in, so this also checks the ring of fields, with
// and without the lock.
TEST(Editor, OneHeadingIsRed) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int red;
    };
    // Fifteen Tabs from field 1 make a full round. After the own techs, eleven Tabs lead from 5
    // back to 5 and twelve to 6; with own D missing, eleven lead to field 1.
    const Case cases[] = {
        {"at start", {}, 1},
        {"Tab", {tab}, 2},
        {"Tab to the table", {toField(6)}, 6},
        {"Enter", {"5", enter}, 2},
        {"Кол-во", {toField(11)}, 11},
        {"Tab round while an own tech is missing", {Step::repeat(tab, 15)}, 1},
        {"the last own tech stored in field 2",
         {"1\r", tab, "3\r4\r", Step::repeat(tab, 12), "2\r"},
         5},
        {"Tab from 15 with the own techs in", {ownTechs(), Step::repeat(tab, 11)}, 5},
        {"no lock while own D is missing", {tab, "2\r3\r4\r", Step::repeat(tab, 11)}, 1},
        {"the field after the name", {ownTechs(), Step::repeat(tab, 12)}, 6},
    };
    for (const Case& c : cases) {
        EditorRun run(c.steps);
        // Goes through the headings of all fields, not just the red one, since moving on must also
        // give the heading left behind its old colour again.
        for (int field = 1; field <= editorFieldCount; ++field) {
            const FieldLayout& layout = fieldLayout(field);
            const int length = static_cast<int>(layout.heading.size());
            EXPECT_EQ(test::cellText(run.now(), layout.headingRow, layout.headingColumn, length),
                      layout.heading)
                << c.name << ", heading of field " << field;
            // The red one is compared letter by letter with colour 4. The others have to match the
            // start screen, which was copied before the editor coloured anything.
            if (field == c.red) {
                for (int i = 0; i < length; ++i) {
                    // The cast keeps letters above 127, such as those of "Кол-во", as bytes: a
                    // plain char may be negative, and the braces don't accept it without a cast.
                    const TextCell red{
                        static_cast<std::uint8_t>(layout.heading[static_cast<std::size_t>(i)]), 4};
                    EXPECT_EQ(cellAt(run.now(), layout.headingRow, layout.headingColumn + i), red)
                        << c.name << ", field " << field << " red";
                }
            } else {
                EXPECT_TRUE(test::sameCells(run.now(), run.start, layout.headingRow,
                                            layout.headingColumn, length))
                    << c.name << ", field " << field << " as on the start screen";
            }
        }
    }
}

// Each ship's row has a box where the marker may stand. It must be colour 10 where the marker is,
// 0 where it was erased, and otherwise as on the start screen.
TEST(Editor, RowMarker) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::optional<int> ship;  // where the marker stands
        std::vector<int> erased;  // where it stood and was erased with colour 0
    };
    // Rows passed on the way need not be listed as erased. In the case ending on ship 4 only 3 is
    // listed, and rows 1 and 2 are held to the pixels of the start screen. The last case lists
    // ship 7 because there the start screen isn't black under the marker.
    const Case cases[] = {
        {"none at start", {}, std::nullopt, {}},
        {"Down to ship 2", {toField(6), "1", down}, 2, {1}},
        {"12 into ship 3's A and Down", {toField(7), downTo(3), "12", down}, 4, {3}},
        {"Down and Up", {toField(6), "1", down, up}, 1, {2}},
        {"Down on ship 19", {toField(6), downTo(19), "9", down}, 19, ships(1, 18)},
        {"Tab removes it", {toField(6), downTo(3), tab}, std::nullopt, {3}},
        {"Enter removes it", {toField(6), downTo(3), "5", enter}, std::nullopt, {3}},
        {"Down on an empty cell draws none", {toField(6), down}, std::nullopt, {}},
        {"Up on ship 1 draws none", {toField(6), up}, std::nullopt, {}},
        {"never in the own techs", {"1", down}, std::nullopt, {}},
        // Ships 6 and 7 stand level with the menu's first two lines, whose
        // last letters reach under the marker: erasing it blacks them out.
        {"erased over the menu text", {toField(6), downTo(7), up}, 6, {7}},
    };
    for (const Case& c : cases) {
        EditorRun run(c.steps);
        for (int n = 1; n <= fleetRows; ++n) {
            const MarkerBox box = rowMarker(n);
            for (int y = box.top; y <= box.bottom; ++y)
                for (int x = box.left; x <= box.right; ++x) {
                    const int pixel = pixelAt(run.now(), x, y);
                    // With no marker expected the optional is empty and equals no ship number, so
                    // the row falls through to the two other checks. ASSERT stops at the first
                    // wrong pixel instead of reporting the whole box.
                    if (c.ship == n)
                        ASSERT_EQ(pixel, 10) << c.name << ", marker at " << x << "," << y;
                    else if (std::find(c.erased.begin(), c.erased.end(), n) != c.erased.end())
                        ASSERT_EQ(pixel, 0) << c.name << ", erased at " << x << "," << y;
                    else
                        ASSERT_EQ(pixel, pixelAt(run.start, x, y))
                            << c.name << ", untouched at " << x << "," << y;
                }
        }
        // Without a marker there is no box to look around, and c.ship must not be dereferenced
        // below.
        if (!c.ship) continue;
        // Exactly its box: the pixels around it are as they were.
        const MarkerBox box = rowMarker(*c.ship);
        auto untouched = [&](int x, int y) {
            return pixelAt(run.now(), x, y) == pixelAt(run.start, x, y);
        };
        // The two side columns run one pixel past the box at both ends and so take in the four
        // corners; the rows above and below can then keep to the width of the box.
        for (int y = box.top - 1; y <= box.bottom + 1; ++y) {
            EXPECT_TRUE(untouched(box.left - 1, y)) << c.name << ", left of the marker at y " << y;
            EXPECT_TRUE(untouched(box.right + 1, y))
                << c.name << ", right of the marker at y " << y;
        }
        for (int x = box.left; x <= box.right; ++x) {
            EXPECT_TRUE(untouched(x, box.top - 1)) << c.name << ", above the marker at x " << x;
            EXPECT_TRUE(untouched(x, box.bottom + 1)) << c.name << ", below the marker at x " << x;
        }
    }
}

// The final Esc stores the text but leaves it on the screen, so the cells can be read after the
// run.
TEST(Editor, TypedTextOnTheScreen) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int row, column;
        const char* text;  // "?": a cell without text
    };
    // A question mark at the end proves that nothing was written past the text. In the case with a
    // shorter value, fifteen Tabs return to own D, where "9" replaces "123": two cells become
    // spaces and the fourth, which never held text, stays a question mark.
    const Case cases[] = {
        {"own D", {"12"}, 8, 6, "12?"},
        {"own W", {tab, "4"}, 9, 6, "4"},
        {"own S", {toField(3), "4"}, 8, 11, "4"},
        {"own C", {toField(4), "4"}, 9, 11, "4"},
        {"a name", {toField(5), "Raider"}, 8, 19, "Raider"},
        {"tech C of ship 2", {toField(15), "1", down, "42"}, 9, 75, "42"},
        {"Tab leaves the text", {toField(6), "5", tab}, 8, 28, "5?"},
        {"after Tab typing goes to the next field", {toField(6), "5", tab, "6"}, 8, 33, "6"},
        {"Up leaves 77 on the lower row", {toField(6), "1", down, "77", up, "4"}, 9, 28, "77?"},
        {"after Up typing starts the upper cell",
         {toField(6), "1", down, "77", up, "4"},
         8,
         28,
         "4?"},
        {"a shorter value clears a longer one", {"123", Step::repeat(tab, 15), "9"}, 8, 6, "9  ?"},
        {"a comma shows as the point", {"2,5"}, 8, 6, "2.5?"},
        {"Backspace writes a space", {"12", bs}, 8, 6, "1 "},
        {"Backspace then typing", {"12", bs, "3"}, 8, 6, "13"},
        {"a fifth digit is not shown", {toField(6), "12345"}, 8, 28, "1234?"},
        {"a ninth character is not shown", {toField(5), "ABCDEFGHI"}, 8, 19, "ABCDEFGH?"},
        {"Enter leaves the stored text", {"5", enter}, 8, 6, "5"},
    };
    for (const Case& c : cases) {
        EditorRun run(c.steps);
        // The number of cells read is the length of the expected text, question marks included.
        EXPECT_EQ(test::cellText(run.now(), c.row, c.column,
                                 static_cast<int>(std::string(c.text).size())),
                  c.text)
            << c.name;
        // Blanks left by erasing are held to colour 15 as well; cells without text have no
        // character to compare and are skipped.
        for (int i = 0; c.text[i] != 0; ++i) {
            if (c.text[i] == '?') continue;
            EXPECT_EQ(cellAt(run.now(), c.row, c.column + i),
                      (TextCell{static_cast<std::uint8_t>(c.text[i]), 15}))
                << c.name << ", white at column " << c.column + i;
        }
    }
}

// The cellText called here is the editor's own, which fits a text to a width; test::cellText
// elsewhere reads cells back from the screen. A text that is too long keeps width - 1 characters
// and ends in >, so 12345 in 4 becomes 123>, while one that just fits is left alone.
TEST(Editor, CutTexts) {
    struct Case {
        const char* text;
        int width;
        const char* shown;
    };
    const Case cases[] = {
        {"1.234568E+07", 4, "1.2>"}, {"Dreadnought1", 8, "Dreadno>"},
        {"12345", 4, "123>"},        {".0000001", 4, ".00>"},
        {"1234", 4, "1234"},         {"Guardian", 8, "Guardian"},
        {"2.5", 4, "2.5"},           {"", 4, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cellText(c.text, c.width), c.shown) << '"' << c.text << "\" in " << c.width;
}

TEST(Editor, StoredValuesInTheirCells) {
    Program program;
    // The levels are given in the order D, W, S, C. A tech not entered and a tech of 0 must look
    // different: the first leaves its cell untouched, the second shows a 0.
    program.own = TechLevels{5, 12.75f, notEntered, 0};
    // The name and the first number are too long for their cells of 8 and 4 and have to be cut on
    // the screen.
    program.enemies.row(1) =
        EnemyShip{"Dreadnought1", 12345678, 2, 15, 30, 0, 3, TechLevels{4, 5, 3, 2.5f}};
    program.enemies.row(3).name = "Scout";
    program.enemies.row(3).A = 0.5f;
    program.enemies.row(19).tech.C = 7;
    test::ScriptedScreen screen;
    // A copy from before anything is shown, against which the untouched cells are compared.
    const ScreenModel start = screen.screen();
    showStoredValues(program, screen.display);

    struct Case {
        const char* name;
        int row, column;
        const char* text;  // white on the screen; "" with `width`: as at the start
        int width;
    };
    // Ship n stands in screen row 7 + n, so ship 19 is in row 26. The empty row is checked in one
    // piece, 60 cells from the name's first column on.
    const Case cases[] = {
        {"own D", 8, 6, "5", 4},
        {"own W cut", 9, 6, "12.>", 4},
        {"own S not entered", 8, 11, "", 4},
        {"own C 0", 9, 11, "0", 4},
        {"a long name cut", 8, 19, "Dreadno>", 8},
        {"a large D cut", 8, 28, "1.2>", 4},
        {"A", 8, 33, "2", 4},
        {"count", 8, 55, "3", 4},
        {"tech C", 8, 75, "2.5", 4},
        {"an empty row", 9, 19, "", 60},
        {"a name alone", 10, 19, "Scout", 8},
        {".5 without its 0", 10, 33, ".5", 4},
        {"D not entered", 10, 28, "", 4},
        {"ship 19's tech C", 26, 75, "7", 4},
        {"ship 19's name", 26, 19, "", 8},
    };
    for (const Case& c : cases) {
        const std::string text = c.text;
        // An empty text means the cell was not drawn at all, which is stricter than being blank:
        // its pixels must be those of the start.
        if (text.empty()) {
            EXPECT_TRUE(test::sameCells(screen.screen(), start, c.row, c.column, c.width))
                << c.name;
            continue;
        }
        for (std::size_t i = 0; i < text.size(); ++i) {
            const TextCell typed{static_cast<std::uint8_t>(text[i]), 15};
            EXPECT_EQ(cellAt(screen.screen(), c.row, c.column + static_cast<int>(i)), typed)
                << c.name << ", character " << i;
        }
        // Own D shows "5" in a cell of 4, so the three cells after it must be unchanged. A text
        // that fills its cell leaves a width of 0 here.
        EXPECT_TRUE(test::sameCells(screen.screen(), start, c.row,
                                    c.column + static_cast<int>(text.size()),
                                    c.width - static_cast<int>(text.size())))
            << c.name << ", the rest of the cell";
    }
    // Cutting is a matter of display: the number in the fleet must not be rounded to what the cell
    // shows.
    EXPECT_EQ(column(program.enemies.row(1), 1), 12345678) << "the stored value stays whole";
}

// The script has one Enter for each of the 15 fields, so every cell compared below has been typed.
TEST(Editor, StoredValuesLookTyped) {
    // Ship 1 typed and stored field by field, and the same fleet shown
    // from its data: the same pixels in every cell.
    EditorRun typed({"5\r6\r4\r3\r", "Raider\r20\r2\r15\r30\r0\r3\r4\r5\r3\r2.5\r"});
    // This second screen gets no keys; its cells are filled from the typed run's Program alone.
    test::ScriptedScreen shown;
    showStoredValues(typed.program, shown.display);
    for (int field = 1; field <= editorFieldCount; ++field) {
        const FieldLayout& layout = fieldLayout(field);
        // Compares the full width of the cell, so a space typed or blanked on one side and missing
        // on the other would show if it changed a pixel.
        EXPECT_TRUE(test::sameCells(typed.now(), shown.screen(), layout.cellRow, layout.cellColumn,
                                    layout.maxLength))
            << "field " << field;
    }
}

// A fleet read before the editor fills every cell: typing over one shows only
// the new text, which is what is stored.
TEST(Editor, TypingOverAStoredValueClearsItsCell) {
    test::ScriptedScreen screen;
    Program program;
    // All four own techs are in before the first key, which is the state in which the lock keeps
    // Tab out of them. The lock is switched off below because this test types in field 1.
    program.own = TechLevels{1234, 2, 3, 4};
    program.enemies.row(1).name = "Raider";
    showStoredValues(program, screen.display);
    EditorHooks hooks;
    hooks.lockOwnTechs = false;
    // Enter moves from field 1 to 2, and three Tabs lead on to the name in field 5.
    screen.script({"5", enter, Step::repeat(tab, 3), "Ab", enter, Key::esc});
    runEditor(program, screen.display, hooks);
    // The first digit has to clear the three that remain of 1234.
    EXPECT_EQ(test::cellText(screen.screen(), 8, 6, 4), "5   ");
    EXPECT_EQ(program.own.D, 5);
    // "Raider" covered six cells: two now hold "Ab", four are blanked, and the last two never held
    // text and read as question marks.
    EXPECT_EQ(test::cellText(screen.screen(), 8, 19, 8), "Ab    ??");
    EXPECT_EQ(program.enemies.row(1).name, "Ab");
}

TEST(Editor, TheTypingCursorStandsInTheCellAfterItsText) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        CellPosition at;  // while the Esc at the end is awaited
    };
    // The column is the first of the cell plus the characters typed: a name starts at 19 and takes
    // eight, so the cursor stops at 27 although ten were sent. Table column 6 starts at 28 and
    // stands at 30 after "20".
    const Case cases[] = {
        {"at the start", {}, {8, 6}},
        {"after a digit", {"5"}, {8, 7}},
        {"after a digit erased", {"56", bs}, {8, 7}},
        {"Enter: the next cell", {"5\r"}, {9, 6}},
        {"Tab: the next cell, its text not yet typed", {"5", tab}, {9, 6}},
        {"the own techs stored: the first name", {ownTechs()}, {8, 19}},
        {"a name at its limit", {ownTechs(), "ABCDEFGHIJ"}, {8, 27}},
        {"Down: the next ship", {ownTechs(), "A", down}, {9, 19}},
        {"a column of the table", {ownTechs(), tab, "20"}, {8, 30}},
    };
    for (const Case& c : cases) {
        EditorRun run(c.steps);
        // An entry is recorded for each key read, and the last belongs to the Esc that EditorRun
        // adds. The check comes first because back() on an empty list is undefined.
        ASSERT_FALSE(run.screen.typingAtReads.empty()) << c.name;
        const std::optional<CellPosition> at = run.screen.typingAtReads.back();
        // Stops the test when no cursor is shown, as the lines below dereference the position.
        ASSERT_TRUE(at) << c.name;
        EXPECT_EQ(at->row, c.at.row) << c.name;
        EXPECT_EQ(at->column, c.at.column) << c.name;
    }
}

TEST(Editor, NoTypingCursorInTheHelpScreen) {
    EditorRun run({Key::altH, Key::esc});
    // The script's own Esc closes the help and the one added by EditorRun ends the editor, which
    // makes three reads. The size is asserted before the entries are used by index.
    const std::vector<std::optional<CellPosition>>& reads = run.screen.typingAtReads;
    ASSERT_EQ(reads.size(), 3u) << "Alt+H, Esc in the help, Esc in the editor";
    EXPECT_FALSE(reads[1]) << "while the help is shown";
    // The first half of the condition guards the dereference in the second.
    EXPECT_TRUE(reads[2] && *reads[2] == (CellPosition{8, 6})) << "back in the editor";
}

TEST(Editor, AltITogglesTheLamp) {
    struct Case {
        int presses;
        bool clever;
        int body;
    };
    // An odd number of presses leaves the setting on and the lamp in colour 2, an even number
    // leaves it off in colour 4; three presses show that it can be switched on again.
    const Case cases[] = {{1, true, 2}, {2, false, 4}, {3, true, 2}};
    for (const Case& c : cases) {
        EditorRun run({Step::repeat(Key::altI, c.presses)});
        EXPECT_EQ(run.program.settings.clever, c.clever) << c.presses << " presses";
        EXPECT_EQ(pixelAt(run.now(), 65, 180), c.body) << c.presses << " presses";
        // Switching off has to restore the lamp exactly, not just the one pixel tested above.
        if (!c.clever) {
            EXPECT_TRUE(test::sameCells(run.now(), run.start, 12, 1, 16))
                << c.presses << " presses: the lamp of the start";
        }
    }
}

TEST(Editor, AltSSavesAndBlanksThePromptLine) {
    int calls = 0;
    float ownDWhenSaved = 0;
    EditorHooks hooks;
    // Stands in for the save dialog: it notes what the fleet holds at that moment and fills
    // columns 30 to 69 of row 28, so that the blanking afterwards can be seen.
    hooks.saveFleet = [&](Program& program, Display& display) {
        ++calls;
        ownDWhenSaved = program.own.D;
        display.moveCursor(28, 30);
        display.writeText(std::string(40, 'x'));
        return true;
    };
    EditorRun run({"5", Key::altS, enter}, hooks);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ownDWhenSaved, 5) << "typed and not stored: stored first, as Enter would";
    EXPECT_EQ(run.program.own.D, 5) << "and still stored afterwards";
    // Of the 40 cells only columns 34 to 68 are cleared, 35 in all; the four x before them and the
    // one after must survive.
    EXPECT_EQ(test::cellText(run.now(), 28, 30, 40), "xxxx" + std::string(35, ' ') + "x");
}

// Unlike Esc, Alt+Q drops the text being typed: own D stays at -1.
TEST(Editor, AltQLeavesForTheEndWithoutStoring) {
    test::ScriptedScreen screen;
    Program program;
    // The Enter after Alt+Q must not be read. Had the editor taken it, the 5 would have been
    // stored and the queue would be empty.
    screen.script({"5", Key::altQ, enter});
    EXPECT_EQ(runEditor(program, screen.display), EditorExit::quit);
    EXPECT_EQ(program.own.D, -1);
    EXPECT_FALSE(screen.keys.empty()) << "keys after Alt+Q are left for the end";
}

// Where a person sees the screen, Alt+Q with a fleet stored since the last
// save asks once; the script's last key is the Alt+Q whose effect is checked.
TEST(Editor, AltQAsksOnceBeforeAnUnsavedFleetIsLost) {
    // seen switches the question on through confirmQuit, saveWorks is what the save hook reports,
    // and quits tells whether the last Alt+Q ends the editor.
    struct Case {
        const char* name;
        bool seen;
        std::vector<Step> steps;
        bool saveWorks;
        bool quits;
    };
    // What counts is a store since the last successful save: typing alone doesn't ask, a failed
    // save still asks, and Alt+S stores the typed text before saving, so nothing is left to ask
    // about. A key between two Alt+Q takes the first one back.
    const Case cases[] = {
        {"unseen: at once", false, {"5", enter, Key::altQ}, true, true},
        {"nothing stored", true, {"5", Key::altQ}, true, true},
        {"stored: asks", true, {"5", enter, Key::altQ}, true, false},
        {"a second Alt+Q quits", true, {"5", enter, Key::altQ, Key::altQ}, true, true},
        {"saved since", true, {"5", enter, Key::altS, Key::altQ}, true, true},
        {"the save failed", true, {"5", enter, Key::altS, Key::altQ}, false, false},
        {"Alt+S stores what it saves", true, {"5", Key::altS, Key::altQ}, true, true},
        {"stored after the save", true, {"5", Key::altS, "6", enter, Key::altQ}, true, false},
        {"another key between asks again",
         true,
         {"5", enter, Key::altQ, "1", Key::altQ},
         true,
         false},
    };
    for (const Case& c : cases) {
        test::ScriptedScreen screen;
        Program program;
        screen.script(c.steps);
        EditorHooks hooks;
        hooks.confirmQuit = c.seen;
        // The reference to c is good here because the hook is called only within this turn of the
        // loop.
        hooks.saveFleet = [&c](Program&, Display&) { return c.saveWorks; };
        // No Esc is added to these scripts. An editor that asks instead of quitting goes on
        // reading, runs out of keys and throws InputEnded, and quit then stays false.
        bool quit = false;
        try {
            quit = runEditor(program, screen.display, hooks) == EditorExit::quit;
        } catch (const InputEnded&) {
        }
        EXPECT_EQ(quit, c.quits) << c.name;
        // The question takes the 37 cells from column 34 of row 29 and must still be there when
        // the keys run out.
        if (!c.quits) {
            EXPECT_EQ(test::cellText(screen.screen(), 29, 34, 37),
                      "Fleet not saved - Alt+Q again to quit")
                << c.name;
        }
    }
}

// The same keys with the lock on leave own D at 1, as a case of StoresNumbers shows.
TEST(Editor, WithoutTheLockTheOwnTechsStayEditable) {
    EditorHooks hooks;
    hooks.lockOwnTechs = false;
    // Tab from field 15 comes back to own D, which takes a new value.
    EditorRun run({ownTechs(), Step::repeat(tab, 11), "7", enter}, hooks);
    EXPECT_EQ(run.program.own.D, 7);
}

// The script has no Esc, so the exception has to come out of runEditor. What was stored before
// stays, as the Program belongs to the caller.
TEST(Editor, EndOfInputEndsTheEditor) {
    test::ScriptedScreen screen;
    Program program;
    screen.script({"5", enter});
    EXPECT_THROW(runEditor(program, screen.display), InputEnded);
    EXPECT_EQ(program.own.D, 5);
}

TEST(Editor, KeysFromAPipe) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // After the name, 20 and Down (ESC [ B) store ship 1's D and move to ship 2, ESC i is Alt+I,
    // and the lone ESC at the end leaves the editor. A hex escape takes in every hex digit after
    // it, so the character following \x1b must not be one.
    const std::string bytes = "5\r6\r4\r3\rRaider\r20\x1b[B\x1bi\x1b";
    // The few bytes fit into the pipe's buffer, so they can be written before anyone reads. The
    // write end is closed next, so that the reader meets the end of input after the last byte
    // instead of waiting.
    ASSERT_EQ(::write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fds[1]);
    {
        // The inner block destroys the display before the read end it was given is closed.
        auto display = makeHeadlessDisplay(fds[0]);
        // The main screen has to be set up by hand here before the editor runs on it.
        display->enterGraphicsMode();
        drawMainScreen(*display);
        Program program;
        runEditor(program, *display);
        EXPECT_EQ(program.own.D, 5);
        EXPECT_EQ(program.own.W, 6);
        EXPECT_EQ(program.own.S, 4);
        EXPECT_EQ(program.own.C, 3);
        EXPECT_EQ(program.enemies.row(1).name, "Raider");
        EXPECT_EQ(program.enemies.row(1).D, 20);
        EXPECT_TRUE(program.settings.clever);
        EXPECT_EQ(pixelAt(display->screen(), 126, 136), 10) << "marker beside ship 2";
    }
    ::close(fds[0]);
}

}  // namespace
}  // namespace af
