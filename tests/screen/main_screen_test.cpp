/*
 * Draws the start screen into memory and checks it as text cells, as chosen pixels and as a whole
 * image against a stored PNG. The fixture enters graphics mode and draws before each test body, so
 * tests that go on to draw the lamp or the menu panel first copy the pixels and compare with that
 * copy. Text rows and columns count from 1 and pixels from 0; a cell is 8 pixels wide and 16 high,
 * so row 8, column 5 starts at x 32, y 112. Pixels lie row by row, 640 to a row, with point x, y
 * at index y * 640 + x.
 */
#include "screen/main_screen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "../support/unseen.h"
#include "base/cp866.h"
#include "platform/screen/graphics_display.h"
#include "platform/screen/png_writer.h"

namespace af {
namespace {

// The start screen on a graphics display without a presenter.
struct StartScreen : ::testing::Test {
    // Declared before the constructor, whose body needs it ready: it switches the display to
    // graphics mode first and only then draws.
    GraphicsDisplay display{test::unseen()};
    StartScreen() {
        display.enterGraphicsMode();
        drawMainScreen(display);
    }
    // Gives the colour number, 0 to 15, that the tables below list.
    int pixel(int x, int y) const { return pixelAt(display.screen(), x, y); }
};

TEST_F(StartScreen, Texts) {
    struct Case {
        int row, column;
        const char* text;  // UTF-8
        int colour;
    };
    // A line is split where its colour changes. In row 5 the text at column 17 is 28 characters
    // long, so the light red part starts at column 17 + 28 = 45.
    const Case cases[] = {
        {2, 27, "Программа расчёта антифлота", 7},
        {3, 35, "Версия 1.50", 7},
        {4, 28, "Enter", 15},
        {4, 33, " - to save a value", 7},
        {5, 14, "Tab", 15},
        {5, 17, " - to change a position only", 7},
        {5, 45, " (Tab doesn't save values)", 12},
        {6, 36, "Esc ", 15},
        {6, 40, "- OK", 7},
        {7, 6, "Ваши техи", 11},
        {8, 5, "D", 11},
        {9, 5, "W", 11},
        {8, 10, "S", 11},
        {9, 10, "C", 11},
        {7, 21, "Имя", 15},
        {7, 29, "D", 15},
        {7, 34, "A", 15},
        {7, 39, "W", 15},
        {7, 44, "S", 15},
        {7, 49, "C", 15},
        {7, 54, "Кол-во", 15},
        {7, 61, "D", 15},
        {7, 66, "W", 15},
        {7, 71, "S", 15},
        {7, 76, "C", 15},
        {13, 2, "Alt+I", 14},
        {13, 7, "ntelligent", 7},
        {14, 2, "anti-ship speed", 7},
        {15, 4, "calculation", 7},
        {17, 2, "Alt+A", 14},
        {17, 7, "dvanced", 7},
        {18, 2, "options", 7},
        {20, 2, "Alt+S", 14},
        {20, 7, "ave as", 7},
        {22, 2, "Alt+H", 14},
        {22, 7, "elp", 7},
        {24, 2, "Alt+Q", 14},
        {24, 7, "uit", 7},
    };
    // Counts the cells that hold a character anywhere on the 30 by 80 screen. Written spaces count
    // too, since the expected total takes in the full length of texts such as " - to save a
    // value". A stray character outside the table makes the two totals differ.
    int cellsWithText = 0;
    for (int row = 1; row <= 30; ++row)
        for (int column = 1; column <= 80; ++column)
            cellsWithText += cellAt(display.screen(), row, column) ? 1 : 0;
    int expectedCells = 0;
    for (const Case& c : cases) {
        // Code page 866 has one byte for each character, so the size is also the number of cells:
        // "Имя" takes 6 bytes in UTF-8 but 3 here.
        const std::string text = cp866(c.text);
        expectedCells += static_cast<int>(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            const int column = c.column + static_cast<int>(i);
            EXPECT_EQ(
                cellAt(display.screen(), c.row, column),
                (TextCell{static_cast<std::uint8_t>(text[i]), static_cast<std::uint8_t>(c.colour)}))
                << c.text << " at " << c.row << "," << column;
        }
    }
    EXPECT_EQ(cellsWithText, expectedCells) << "no other text on the screen";
    // Drawing must leave white as the current colour, since later text is written in whatever
    // colour is set.
    EXPECT_EQ(display.screen().colour, 15);
}

TEST_F(StartScreen, BevelsTitleFrameAndJoints) {
    struct Case {
        const char* name;
        int x, y;
        int colour;
    };
    // Edges are three pixels thick: white, grey and dark from the outside in, as at y 150, 149 and
    // 148 of the own-tech box. Its dark left edge is sampled at y 145 because the letters in rows
    // 8 and 9 cover x 32 down to y 143. Row 3 spans y 32 to 47, so the title's top line at y 47
    // falls on the last pixel line of that text.
    const Case cases[] = {
        // Own-tech box: bottom and right edges, outside in, then inside.
        {"own-tech bottom white", 75, 150, 15},
        {"own-tech bottom grey", 75, 149, 7},
        {"own-tech bottom dark", 75, 148, 8},
        {"own-tech inside", 75, 147, 0},
        {"own-tech right white", 120, 125, 15},
        {"own-tech right grey", 119, 125, 7},
        {"own-tech right dark", 118, 125, 8},
        {"own-tech outside right", 121, 125, 0},
        {"own-tech left white", 30, 120, 15},
        {"own-tech left grey", 31, 120, 7},
        {"own-tech left dark below the letters", 32, 145, 8},
        // Fleet table box.
        {"fleet top white", 140, 100, 15},
        {"fleet top grey", 140, 101, 7},
        {"fleet top dark", 140, 102, 8},
        {"fleet bottom white", 380, 430, 15},
        {"fleet bottom grey", 380, 429, 7},
        {"fleet bottom dark", 380, 428, 8},
        {"fleet below", 380, 431, 0},
        {"fleet left white", 135, 300, 15},
        {"fleet left grey", 136, 300, 7},
        {"fleet left dark", 137, 300, 8},
        {"fleet right white", 625, 300, 15},
        {"fleet right grey", 624, 300, 7},
        {"fleet right dark", 623, 300, 8},
        {"fleet corner", 625, 430, 15},
        {"fleet inside", 380, 300, 0},
        // Title frame: drawn after the title, so it runs across row 3's text.
        {"title top white", 300, 47, 15},
        {"title top grey", 300, 48, 7},
        {"title bottom white", 300, 95, 15},
        {"title bottom grey", 300, 94, 7},
        {"title left", 30, 70, 15},
        {"title left grey", 31, 70, 7},
        {"title right", 625, 70, 15},
        {"title right grey", 624, 70, 7},
        {"between title and boxes", 300, 98, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(pixel(c.x, c.y), c.colour) << c.name;

    // The joints bridge the title frame's bottom line at y 95 and the boxes' top line at y 100.
    // Each is 7 pixels wide: the one at 31 has sides at x 31 and 37 and white from 32 to 36.
    for (const int x0 : {31, 113, 143, 611}) {
        for (int y = 95; y <= 100; ++y) {
            // The sides are grey only between the two lines; at y 95 and 100 they merge into the
            // white of the frame and the box.
            const bool side = y >= 96 && y <= 99;
            EXPECT_EQ(pixel(x0, y), side ? 7 : 15) << "joint " << x0 << " left, y " << y;
            EXPECT_EQ(pixel(x0 + 6, y), side ? 7 : 15) << "joint " << x0 << " right, y " << y;
            for (int x = x0 + 1; x <= x0 + 5; ++x)
                EXPECT_EQ(pixel(x, y), 15) << "joint " << x0 << " at " << x << "," << y;
        }
        // Measured at y 97, between the frame and the boxes, where the pixels beside a joint are
        // black. At y 95 or 100 the white line runs on past it.
        EXPECT_EQ(pixel(x0 - 1, 97), 0) << "joint " << x0 << " ends on the left";
        EXPECT_EQ(pixel(x0 + 7, 97), 0) << "joint " << x0 << " ends on the right";
    }
}

TEST_F(StartScreen, CaptionsCutGapsIntoTheBoxEdges) {
    // Over each caption's cells the three edge lines (y 100-102) are gone:
    // only the caption's own colour and the black of the cell show there.
    struct Case {
        const char* name;
        int column, length, colour;
    };
    const Case cases[] = {
        {"Ваши техи", 6, 9, 11}, {"Имя", 21, 3, 15}, {"D", 29, 1, 15},
        {"Кол-во", 54, 6, 15},   {"C", 76, 1, 15},
    };
    for (const Case& c : cases) {
        // Both colours are accepted at each pixel because the letter shapes decide which one
        // shows. At least one pixel must be black, so a strip filled with the caption's colour
        // fails.
        bool black = false;
        // Turns columns into pixels, with the end exclusive: column 6 and length 9 give x 40 to
        // 111.
        for (int x = 8 * (c.column - 1); x < 8 * (c.column - 1 + c.length); ++x)
            for (int y = 100; y <= 102; ++y) {
                const int colour = pixel(x, y);
                EXPECT_TRUE(colour == 0 || colour == c.colour) << c.name << " at " << x << "," << y;
                black = black || colour == 0;
            }
        EXPECT_TRUE(black) << c.name << " leaves a gap";
    }
    // D and W at column 5 cover the own-tech box's inner left edge (x 32)
    // over rows 8 and 9.
    for (int y = 112; y < 144; ++y)
        EXPECT_NE(pixel(32, y), 8) << "inner edge under the letters at y " << y;
}

TEST_F(StartScreen, LampIsRedAtStartAndFollowsTheSetting) {
    struct Sample {
        const char* name;
        int x, y;
        int off, on;  // colour with clever off and on
    };
    // The lamp fills a 9 by 9 square around 65,180: x 61 to 69 and y 176 to 184. The last three
    // samples lie one pixel outside it and stay black in both settings.
    const Sample samples[] = {
        {"centre", 65, 180, 4, 2},
        {"inside", 63, 179, 4, 2},
        {"inside lower right", 67, 182, 4, 2},
        {"right rim", 69, 180, 4, 2},
        {"left rim", 61, 180, 4, 2},
        {"highlight top", 65, 176, 12, 10},
        {"highlight upper left", 62, 177, 12, 10},
        {"shadow bottom", 65, 184, 6, 8},
        {"shadow lower right", 68, 183, 6, 8},
        {"above", 65, 175, 0, 0},
        {"right of it", 70, 180, 0, 0},
        {"below", 65, 185, 0, 0},
    };
    // A copy, not a reference: the calls below change the display's own pixels.
    const std::vector<std::uint8_t> start = display.screen().pixels;
    for (const Sample& s : samples) EXPECT_EQ(pixel(s.x, s.y), s.off) << "at start: " << s.name;

    drawCleverLamp(display, true);
    for (const Sample& s : samples) EXPECT_EQ(pixel(s.x, s.y), s.on) << "clever on: " << s.name;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (x < 61 || x > 69 || y < 176 || y > 184) {
                // Stops at the first wrong pixel; a misplaced drawing could otherwise report
                // thousands of them.
                ASSERT_EQ(pixel(x, y), start[static_cast<std::size_t>(y * 640 + x)])
                    << "off the lamp " << x << "," << y;
            }

    // Switching off must bring back each pixel of the first drawing, so nothing of the green lamp
    // or its highlight may remain.
    drawCleverLamp(display, false);
    EXPECT_TRUE(display.screen().pixels == start) << "off again: the start screen";
}

TEST_F(StartScreen, RedrawMenuPanelRestoresThePanelOnly) {
    const std::vector<std::uint8_t> start = display.screen().pixels;
    // What the help or the options leave in the panel, and marks just
    // outside it that must stay.
    display.fillBox(0, 155, 130, 479, Colour::lightBlue);
    // Row 12 starts at y 176, inside the panel. The text lands in the cells as well as the pixels,
    // so the redraw has to clear both.
    display.moveCursor(12, 2);
    display.writeText("help text here");
    // One-pixel boxes touching the panel from outside: x 131 is just past its right edge at 130,
    // and y 154 just above its top at 155.
    display.fillBox(131, 300, 131, 300, Colour::lightMagenta);
    display.fillBox(50, 154, 50, 154, Colour::lightMagenta);

    redrawMenuPanel(display, false);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const bool mark = (x == 131 && y == 300) || (x == 50 && y == 154);
            ASSERT_EQ(pixel(x, y), mark ? 13 : start[static_cast<std::size_t>(y * 640 + x)])
                << x << "," << y;
        }
    EXPECT_EQ(display.screen().colour, 15);
    EXPECT_FALSE(cellAt(display.screen(), 12, 2)) << "the help's text is gone from the cells too";

    // The flag reaches the lamp: its centre is now 2, where false gives 4.
    redrawMenuPanel(display, true);
    EXPECT_EQ(pixel(65, 180), 2) << "the lamp in the current setting";
}

TEST(MainScreen, RedrawMenuPanelClearsExactlyItsRectangle) {
    GraphicsDisplay display{test::unseen()};
    // Floods the screen with colour 9, which the panel itself does not use. A pixel that is still
    // 9 was therefore not touched, and the check gives the exact rectangle: x 0 to 130, y 155 to
    // 479.
    display.fillBox(0, 0, 639, 479, Colour::lightBlue);
    redrawMenuPanel(display, false);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const bool inside = x <= 130 && y >= 155;
            ASSERT_EQ(pixelAt(display.screen(), x, y) == 9, !inside) << x << "," << y;
        }
}

TEST_F(StartScreen, MatchesTheGoldenScreen) {
    const std::filesystem::path golden =
        std::filesystem::path(ANTIFLEET_SOURCE_DIR) / "tests/screen/golden/main_screen.png";
    // With the variable set, the drawn screen becomes the new reference. It is still read back and
    // compared below, so such a run checks that the PNG written can be read again.
    if (std::getenv("ANTIFLEET_UPDATE_GOLDEN") != nullptr) {
        const std::optional<std::vector<std::uint8_t>> png = encodePng(display.screen());
        ASSERT_TRUE(png);
        // The stream is a temporary, closed at the end of this statement, so the whole file is on
        // disk before readPng opens it.
        std::ofstream(golden, std::ios::binary)
            .write(reinterpret_cast<const char*>(png->data()),
                   static_cast<std::streamsize>(png->size()));
    }
    const PngReadResult read = readPng(golden);
    ASSERT_TRUE(read.image) << read.error;
    // The size has to match before the loop, which uses one index for both pixel arrays.
    ASSERT_EQ(read.image->width, 640);
    ASSERT_EQ(read.image->height, 480);
    const std::vector<std::uint8_t>& want = read.image->colours;
    const std::vector<std::uint8_t>& got = display.screen().pixels;
    std::size_t differing = 0;
    std::size_t first = 0;
    // The count goes up only for pixels that differ, and the index is kept only while the count is
    // still 0, so first holds the earliest difference. Index 6405 would be reported as 5,10.
    for (std::size_t i = 0; i < want.size(); ++i)
        if (want[i] != got[i] && differing++ == 0) first = i;
    EXPECT_EQ(differing, 0u) << "first at " << first % 640 << "," << first / 640 << ": golden "
                             << int{want[first]} << ", drawn " << int{got[first]};
}

}  // namespace
}  // namespace af
