/*
 * Pins down how the pixels and written text of a 640 by 480 screen become one character and one
 * colour for each cell of a 30 by 80 terminal grid. The tests draw into a ScreenModel, directly or
 * through a GraphicsDisplay for the program's own shapes, then ask cellArt for single cells or
 * whole rows; one test compares cellTrace before and after a change instead. Shapes are given in
 * pixels but expectations in cells counted from 1, so moving a shape by one pixel can change which
 * cell must show it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../../support/unseen.h"
#include "base/cp866.h"
#include "platform/screen/graphics_display.h"
#include "platform/terminal/cell_rules.h"
#include "screen/main_screen.h"

namespace af {
namespace {

// Both sides of a comparison go through this, so a failed check prints the characters themselves
// rather than code point numbers.
std::string utf8(char32_t c) {
    std::string s;
    appendUtf8(s, c);
    return s;
}

// Converts from UTF-8 to code page 866 before writing, so a letter like Ж, two bytes in the
// source, takes one cell. The model's cursor and colour are set and not restored.
void text(ScreenModel& s, int row, int column, int colour, const char* utf8Text) {
    moveCursor(s, row, column);
    setColour(s, colour);
    writeText(s, cp866(utf8Text));
}

// What the main screen's own drawing puts on a screen of its own.
ScreenModel drawnBy(const std::function<void(Display&)>& draw) {
    // The model is returned by value, so the caller's copy outlives this local display.
    GraphicsDisplay display{test::unseen()};
    display.enterGraphicsMode();
    draw(display);
    return display.screen();
}

// Cell (r, c) covers x 8(c-1)..8c-1 and y 16(r-1)..16r-1; most patterns sit
// around cell (5, 11), x 80-87, y 64-79.
TEST(CellArt, Rules) {
    struct Expect {
        int row, column;
        char32_t character;
        int colour = -1;  // -1: any
    };
    struct Case {
        const char* name;
        std::function<void(ScreenModel&)> draw;
        std::vector<Expect> expect;
    };
    // A pixel's cell is x / 8 + 1 and y / 16 + 1 in whole numbers. The single line from x 80 to
    // 119 at y 72 thus covers columns 11 to 15 of row 5, and column 16, which starts at x 120,
    // stays blank.
    const Case cases[] = {
        {"nothing drawn", [](ScreenModel&) {}, {{5, 11, U' '}}},
        {"text shows its character in its colour",
         [](ScreenModel& s) { text(s, 5, 12, 14, "Ж"); },
         {{5, 12, U'Ж', 14}}},
        {"text wins over a line drawn across it afterwards",
         [](ScreenModel& s) {
             // The line at y 72 passes through the A in column 12. It is drawn second, so the
             // letter must win because it is text, not because it came last.
             text(s, 5, 12, 7, "A");
             drawLine(s, 72, 72, 127, 72, 15);
         },
         {{5, 12, U'A', 7}, {5, 11, U'─', 15}, {5, 13, U'─', 15}}},
        {"text in colour 0 and blanks show nothing",
         [](ScreenModel& s) {
             text(s, 5, 12, 0, "x");
             text(s, 5, 13, 7, " ");
         },
         {{5, 12, U' '}, {5, 13, U' '}}},
        {"control bytes show the PC symbols, never control characters",
         [](ScreenModel& s) {
             // Sent raw to a terminal these bytes would act on it, 0x1b being the escape that
             // starts control sequences, so each must come out as a printable symbol.
             moveCursor(s, 5, 12);
             setColour(s, 7);
             writeText(s, "\x01\x1b\x7f");
         },
         {{5, 12, U'☺', 7}, {5, 13, U'←', 7}, {5, 14, U'⌂', 7}}},
        {"one line is single",
         [](ScreenModel& s) { drawLine(s, 80, 72, 119, 72, 14); },
         {{5, 11, U'─', 14},
          {5, 13, U'─', 14},
          {5, 15, U'─', 14},
          {5, 16, U' '},
          {4, 13, U' '},
          {6, 13, U' '}}},
        {"two parallel lines are one double line",
         [](ScreenModel& s) {
             // Both lines fall in row 5 with one empty pixel row, y 73, between them, and they
             // must merge into one ═.
             drawLine(s, 80, 72, 119, 72, 7);
             drawLine(s, 80, 74, 119, 74, 7);
         },
         {{5, 13, U'═', 7}, {4, 13, U' '}, {6, 13, U' '}}},
        {"a frame: corners and edges",
         [](ScreenModel& s) { drawFrame(s, 84, 72, 123, 119, 10); },
         {{5, 11, U'┌', 10},
          {5, 16, U'┐'},
          {8, 11, U'└'},
          {8, 16, U'┘'},
          {6, 11, U'│'},
          {7, 16, U'│'},
          {5, 13, U'─'},
          {8, 13, U'─'},
          {6, 13, U' '}}},
        {"a bevel's three outlines are one double frame in its outer colour",
         [](ScreenModel& s) { s = drawnBy([](Display& d) { drawBevel(d, 83, 70, 124, 121); }); },
         {{5, 11, U'╔', 15},
          {5, 16, U'╗', 15},
          {8, 11, U'╚', 15},
          {8, 16, U'╝', 15},
          {6, 11, U'║', 15},
          {6, 16, U'║', 15},
          {5, 13, U'═', 15},
          {8, 13, U'═', 15},
          {6, 13, U' '},
          {5, 10, U' '},
          {5, 17, U' '},
          {4, 13, U' '},
          {9, 13, U' '}}},
        {"a bundle across two rows belongs to the upper one holding its middle",
         [](ScreenModel& s) {
             // y 79 is the last pixel row of cell row 5 and y 80 the first of row 6. The middle,
             // 79.5, counts as 79, so row 5 gets the double line and row 6 stays blank.
             drawLine(s, 80, 79, 119, 79, 15);
             drawLine(s, 80, 80, 119, 80, 7);
         },
         {{5, 13, U'═', 15}, {6, 13, U' '}}},
        {"a bundle across two rows belongs to the lower one holding its middle",
         [](ScreenModel& s) {
             // The third line moves the middle to y 80, in row 6. The colour is still that of the
             // line at y 79, up in row 5, so a cell's art depends on pixels outside the cell.
             drawLine(s, 80, 79, 119, 79, 15);
             drawLine(s, 80, 80, 119, 80, 7);
             drawLine(s, 80, 81, 119, 81, 8);
         },
         {{5, 13, U' '}, {6, 13, U'═', 15}}},
        {"a bundle across two columns belongs to the one holding its middle",
         [](ScreenModel& s) {
             // The same rule sideways: x 87 ends column 11 and x 88 starts column 12, so the
             // middle, 87.5, goes to column 11. The lines span rows 4 to 7, and both end rows must
             // show ║ too.
             drawLine(s, 87, 48, 87, 111, 15);
             drawLine(s, 88, 48, 88, 111, 7);
         },
         {{5, 11, U'║', 15}, {5, 12, U' '}, {4, 11, U'║'}, {7, 11, U'║'}}},
        {"corners poking a pixel into the next cell draw only once",
         [](ScreenModel& s) { s = drawnBy([](Display& d) { drawBevel(d, 135, 100, 200, 160); }); },
         {{7, 17, U' '},
          {7, 18, U'╔', 15},
          {8, 17, U' '},
          {8, 18, U'║', 15},
          {7, 19, U'═', 15},
          {7, 25, U'╗', 15},
          {7, 26, U' '},
          {10, 18, U'╚', 15},
          {11, 18, U' '},
          {10, 25, U'╝', 15},
          {11, 25, U' '},
          {10, 26, U' '}}},
        {"a straddling frame keeps its corner in the row of its edge",
         [](ScreenModel& s) {
             // The top edges at y 47 and 48 have their middle in row 3, so the corner goes there.
             // The inner frame's own corner lies in row 4 but must not appear as a second one:
             // that cell shows ║. On the right, x 199 and 200 straddle columns 25 and 26 and
             // settle in 25.
             drawFrame(s, 30, 47, 200, 95, 15);
             drawFrame(s, 31, 48, 199, 94, 7);
         },
         {{3, 4, U'╔', 15},
          {4, 4, U'║', 15},
          {3, 5, U'═', 15},
          {4, 5, U' '},
          {3, 25, U'╗', 15},
          {6, 4, U'╚', 15},
          {6, 25, U'╝', 15}}},
        {"a line ending on another is a tee",
         [](ScreenModel& s) {
             // x 100 is in column 13. The upright starts on the line and runs only downwards, so
             // the joint has arms left, right and down.
             drawLine(s, 80, 72, 119, 72, 7);
             drawLine(s, 100, 72, 100, 111, 7);
         },
         {{5, 13, U'┬', 7}, {6, 13, U'│', 7}, {5, 12, U'─'}}},
        {"a line across another is a cross",
         [](ScreenModel& s) {
             // Starting at y 48 instead of 72 adds an arm above the line, which turns the tee into
             // a cross.
             drawLine(s, 80, 72, 119, 72, 7);
             drawLine(s, 100, 48, 100, 111, 7);
         },
         {{5, 13, U'┼', 7}, {4, 13, U'│'}}},
        {"a line starting on another is a tee to the side",
         [](ScreenModel& s) {
             drawLine(s, 84, 48, 84, 111, 7);
             drawLine(s, 84, 72, 119, 72, 7);
         },
         {{5, 11, U'├', 7}}},
        {"weights mix by direction",
         [](ScreenModel& s) {
             // The pair at y 72 and 74 makes double arms left and right, while the lone upright
             // makes a single arm down, hence ╤ and not ╦.
             drawLine(s, 80, 72, 119, 72, 7);
             drawLine(s, 80, 74, 119, 74, 7);
             drawLine(s, 100, 72, 100, 111, 7);
         },
         {{5, 13, U'╤', 7}, {6, 13, U'│'}}},
        {"a joint bar between two bundles connects them",
         [](ScreenModel& s) {
             drawLine(s, 100, 94, 300, 94, 7);
             drawLine(s, 100, 95, 300, 95, 15);
             drawLine(s, 100, 100, 300, 100, 15);
             drawLine(s, 100, 101, 300, 101, 7);
             drawLine(s, 100, 102, 300, 102, 8);
             // The bar overlaps the upper bundle at y 95 and the lower one at y 100, which ties
             // them together. It spans x 143 to 149, in columns 18 and 19; its middle, 146, is in
             // column 19, so both joints go there and column 18 keeps a plain ═.
             fillBox(s, 143, 95, 149, 100, 15);
             drawLine(s, 143, 96, 143, 99, 7);
             drawLine(s, 149, 96, 149, 99, 7);
         },
         {{6, 19, U'╦', 15},
          {7, 19, U'╩', 15},
          {6, 18, U'═'},
          {7, 18, U'═'},
          {6, 20, U'═'},
          {7, 20, U'═'}}},
        {"a line cut by text still reaches it",
         [](ScreenModel& s) {
             // The caption takes columns 12 to 15, which leaves just x 84 to 87 of the line in
             // column 11. That stub must still count as an arm to the right, or the corner would
             // lose its shape beside the text.
             drawLine(s, 84, 72, 127, 72, 15);
             drawLine(s, 84, 72, 84, 111, 15);
             text(s, 5, 12, 15, "Name");
         },
         {{5, 11, U'┌', 15}, {5, 12, U'N', 15}, {6, 11, U'│'}}},
        {"a disc is drawn once, in its body colour, where its centre is",
         [](ScreenModel& s) { s = drawnBy([](Display& d) { drawCleverLamp(d, false); }); },
         {{12, 9, U'●', 4}, {12, 8, U' '}, {12, 10, U' '}, {11, 9, U' '}, {13, 9, U' '}}},
        {"a small filled square",
         [](ScreenModel& s) { fillBox(s, 124, 118, 129, 123, 10); },
         {{8, 16, U'■', 10}, {8, 17, U' '}}},
        {"a square touching a line is no blob",
         [](ScreenModel& s) {
             // Alone, this square gives ■ in cell (8, 16), as the small square case shows. The
             // line at x 129 runs along its right edge, so row 8 of column 17 must show the same │
             // as row 7.
             fillBox(s, 124, 118, 129, 123, 10);
             drawLine(s, 129, 64, 129, 175, 10);
         },
         {{8, 17, U'│', 10}, {7, 17, U'│', 10}}},
        {"a filled area",
         [](ScreenModel& s) { fillBox(s, 72, 48, 103, 95, 9); },
         {{5, 11, U'█', 9}}},
        {"a filled cell",
         [](ScreenModel& s) { fillBox(s, 80, 64, 87, 79, 9); },
         {{5, 11, U'█', 9}}},
        {"an area over the top half",
         [](ScreenModel& s) { fillBox(s, 72, 64, 103, 71, 9); },
         {{5, 11, U'▀', 9}}},
        {"an area over the bottom half",
         [](ScreenModel& s) { fillBox(s, 72, 72, 103, 79, 9); },
         {{5, 11, U'▄', 9}}},
        {"an area over the right and left halves of cells",
         [](ScreenModel& s) { fillBox(s, 68, 64, 83, 111, 9); },
         {{5, 9, U'▐', 9}, {5, 10, U'█', 9}, {5, 11, U'▌', 9}}},
        {"an area beginning at the bottom of a cell",
         [](ScreenModel& s) { fillBox(s, 72, 78, 103, 120, 9); },
         {{5, 11, U'▁', 9}, {6, 11, U'█', 9}}},
        {"a line inside one cell, along its bottom",
         [](ScreenModel& s) { drawLine(s, 80, 79, 87, 79, 11); },
         {{5, 11, U'▁', 11}}},
        {"a line inside one cell, along its top",
         [](ScreenModel& s) { drawLine(s, 80, 64, 87, 64, 11); },
         {{5, 11, U'▔', 11}}},
        {"a line inside one cell, across its middle",
         [](ScreenModel& s) { drawLine(s, 80, 72, 87, 72, 11); },
         {{5, 11, U'─', 11}}},
        {"an upright line inside one cell, along its left",
         [](ScreenModel& s) { drawLine(s, 80, 66, 80, 77, 11); },
         {{5, 11, U'▏', 11}}},
        {"an upright line inside one cell, along its right",
         [](ScreenModel& s) { drawLine(s, 87, 66, 87, 77, 11); },
         {{5, 11, U'▕', 11}}},
        {"an upright line inside one cell, in its middle",
         [](ScreenModel& s) { drawLine(s, 84, 66, 84, 77, 11); },
         {{5, 11, U'│', 11}}},
        {"scattered pixels are shaded",
         [](ScreenModel& s) { drawLine(s, 80, 64, 95, 79, 13); },
         {{5, 11, U'░', 13}, {5, 12, U'░', 13}}},
        {"lines at the screen's edges",
         [](ScreenModel& s) { drawFrame(s, 0, 0, 639, 479, 15); },
         {{1, 1, U'┌', 15},
          {1, 80, U'┐'},
          {30, 1, U'└'},
          {30, 80, U'┘'},
          {15, 1, U'│'},
          {1, 40, U'─'}}},
    };
    for (const Case& c : cases) {
        // A new model for each case keeps pixels, cursor and colour from leaking into the next
        // one.
        ScreenModel screen;
        c.draw(screen);
        for (const Expect& e : c.expect) {
            const CellArt art = cellArt(screen, e.row, e.column);
            const std::string where = std::string(c.name) + ": row " + std::to_string(e.row) +
                                      ", column " + std::to_string(e.column);
            EXPECT_EQ(utf8(art.character), utf8(e.character)) << where;
            // Without this test the default of -1 would be compared with the actual colour.
            if (e.colour >= 0) {
                EXPECT_EQ(art.colour, e.colour) << where;
            }
        }
    }
}

TEST(CellArt, OffTheScreenIsBlank) {
    ScreenModel screen;
    // With the whole screen filled, a lookup that clamped to the nearest cell would return a
    // filled one and fail here. The four positions lie one step past the top, bottom, left and
    // right edges.
    fillBox(screen, 0, 0, 639, 479, 15);
    for (const auto& [row, column] : {std::pair{0, 1}, {31, 1}, {1, 0}, {1, 81}})
        EXPECT_EQ(cellArt(screen, row, column), CellArt{}) << row << ", " << column;
}

// The terminal view recomputes the art around a changed cell only when the
// cell's trace changed, so a trace must change with everything the art of
// the cells around reads.
TEST(CellArt, TraceOfACaption) {
    struct Case {
        const char* name;
        void (*change)(ScreenModel&);
        bool same;
    };
    // The trace leaves out a caption's letter and colour, so equal traces do not mean that the
    // cell itself looks the same. Pixels drawn over the caption do count.
    const Case cases[] = {
        {"in another colour",
         [](ScreenModel& s) {
             setColour(s, 4);
             writeText(s, "D");
         },
         true},
        {"another letter", [](ScreenModel& s) { writeText(s, "W"); }, true},
        {"a line drawn across it", [](ScreenModel& s) { drawLine(s, 32, 120, 39, 120, 15); },
         false},
        {"a box drawn over it", [](ScreenModel& s) { fillBox(s, 32, 112, 39, 127, 15); }, false},
    };
    for (const Case& c : cases) {
        ScreenModel screen;
        moveCursor(screen, 8, 5);
        setColour(screen, 11);
        writeText(screen, "D");
        const CellTrace before = cellTrace(screen, 8, 5);
        // Writing the D moved the cursor on to column 6. Without this step the new letter would
        // land there, and the cases expecting an equal trace would pass without touching cell (8,
        // 5).
        moveCursor(screen, 8, 5);
        c.change(screen);
        EXPECT_EQ(cellTrace(screen, 8, 5) == before, c.same) << c.name;
    }
    // An untouched cell and a written blank both show as a space in cellArt, but the trace must
    // tell them apart.
    ScreenModel blank;
    EXPECT_FALSE(cellTrace(blank, 8, 5).text);
    moveCursor(blank, 8, 5);
    writeText(blank, " ");
    EXPECT_TRUE(cellTrace(blank, 8, 5).text) << "a blank written is text";
}

// Keeps the characters and drops the colours, which need checks of their own. Trailing blanks stay
// in, so an expected row must be written out to its full width.
std::string artRow(const ScreenModel& screen, int row) {
    std::string line;
    for (int column = 1; column <= screenColumns; ++column)
        appendUtf8(line, cellArt(screen, row, column).character);
    return line;
}

// The main screen as it reads on a terminal, with the editor's row marker at
// ship 1 and the lamp on.
TEST(CellArt, MainScreen) {
    GraphicsDisplay display{test::unseen()};
    display.enterGraphicsMode();
    drawMainScreen(display);
    // The same box as in the small square case, so it must show as ■ in cell (8, 16).
    display.fillBox(124, 118, 129, 123, Colour::lightGreen);
    // One string for each row from the top. The loop below reads expected[row - 1] up to
    // screenRows, so a missing string would make it read past the end.
    const char* const expected[] = {
        "                                                                                ",
        "                          Программа расчёта антифлота                           ",
        "   ╔══════════════════════════════Версия 1.50═════════════════════════════════╗ ",
        "   ║                       Enter - to save a value                            ║ ",
        "   ║         Tab - to change a position only (Tab doesn't save values)        ║ ",
        "   ╚╦═════════╦═══╦════════════════Esc - OK═════════════════════════════════╦═╝ ",
        "   ╔╩Ваши техи╣  ╔╩═Имя═════D════A════W════S════C════Кол-во═D════W════S════C╩═╗ ",
        "   ║D    S    ║■ ║                                                            ║ ",
        "   ║W    C    ║  ║                                                            ║ ",
        "   ╚══════════╝  ║                                                            ║ ",
        "                 ║                                                            ║ ",
        "        ●        ║                                                            ║ ",
        " Alt+Intelligent ║                                                            ║ ",
        " anti-ship speed ║                                                            ║ ",
        "   calculation   ║                                                            ║ ",
        "                 ║                                                            ║ ",
        " Alt+Advanced    ║                                                            ║ ",
        " options         ║                                                            ║ ",
        "                 ║                                                            ║ ",
        " Alt+Save as     ║                                                            ║ ",
        "                 ║                                                            ║ ",
        " Alt+Help        ║                                                            ║ ",
        "                 ║                                                            ║ ",
        " Alt+Quit        ║                                                            ║ ",
        "                 ║                                                            ║ ",
        "                 ║                                                            ║ ",
        "                 ╚════════════════════════════════════════════════════════════╝ ",
        "                                                                                ",
        "                                                                                ",
        "                                                                                ",
    };
    for (int row = 1; row <= screenRows; ++row)
        EXPECT_EQ(artRow(display.screen(), row), expected[row - 1]) << "row " << row;

    struct Case {
        const char* what;
        int row, column, colour;
    };
    // Positions can be read off the strings above. In row 5, column 14 is the T of the first Tab,
    // in colour 15, and column 46 is the opening bracket of the warning, in colour 12.
    const Case colours[] = {
        {"title", 2, 27, 7},
        {"legend key", 5, 14, 15},
        {"legend warning", 5, 46, 12},
        {"title frame corner", 3, 4, 15},
        {"own box corner, more grey than white", 7, 4, 15},
        {"joint", 6, 5, 15},
        {"fleet box edge", 12, 18, 15},
        {"own-tech caption", 7, 6, 11},
        {"heading", 7, 21, 15},
        {"row marker", 8, 16, 10},
        {"lamp off", 12, 9, 4},
    };
    for (const Case& c : colours)
        EXPECT_EQ(cellArt(display.screen(), c.row, c.column).colour, c.colour) << c.what;

    // Draws over the lamp that the table found in colour 4; the same disc must now show in colour
    // 2. The parentheses around CellArt are needed because the macro would otherwise split its
    // arguments at the comma inside the braces.
    drawCleverLamp(display, true);
    EXPECT_EQ(cellArt(display.screen(), 12, 9), (CellArt{U'●', 2})) << "lamp on";
}

}  // namespace
}  // namespace af
