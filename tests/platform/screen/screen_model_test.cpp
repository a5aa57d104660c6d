/*
 * Exercises the 640 by 480 pixel, 30 row by 80 column screen model through its free drawing and
 * writing functions, then reads the result back with pixelAt, cellAt, the cursor and the dirty
 * set. Most tests run a table of cases, with a fresh model for a case and its name printed on
 * failure. Lines, circles and arcs are compared with pixel sets that the reference functions here
 * work out one pixel at a time, the arc reference building on the circle one. The last test looks
 * at the font's glyphs alone.
 */
#include "platform/screen/screen_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <numbers>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/screen/cp866_font.h"

namespace af {
namespace {

using Pixel = std::pair<int, int>;  // x, y

// Collecting a whole colour into a set lets one comparison catch missing and stray pixels alike.
// The scan covers the screen only, so a set compared with it must be clipped to the screen too.
std::set<Pixel> pixelsOfColour(const ScreenModel& screen, int colour) {
    std::set<Pixel> found;
    for (int y = 0; y < screenHeight; ++y)
        for (int x = 0; x < screenWidth; ++x)
            if (pixelAt(screen, x, y) == colour) found.insert({x, y});
    return found;
}

// The character each cell of a row shows ('.' where no text is), columns
// 1-80.
std::string rowText(const ScreenModel& screen, int row) {
    std::string text;
    for (int column = 1; column <= screenColumns; ++column) {
        const std::optional<TextCell> cell = cellAt(screen, row, column);
        // The cast makes codes from 0x80 up compare equal to the chars of a std::string. A written
        // full stop reads the same as a cell without text.
        text += cell ? static_cast<char>(cell->character) : '.';
    }
    return text;
}

// What the row should read: `text` from `column` on, '.' elsewhere.
std::string rowWith(int column, const std::string& text) {
    std::string row(screenColumns, '.');
    // Replacing as many characters as are put in keeps the row at 80, provided the text fits:
    // column 76 with "abcde" takes indexes 75 to 79. A longer text would lengthen the string, and
    // column 0 would throw.
    row.replace(static_cast<std::size_t>(column - 1), text.size(), text);
    return row;
}

// A text that does not fit the rest of its row moves whole to the next row; only one longer than
// 80 characters is split. Column 81 is a real cursor position meaning the row is full, and the
// wrap waits until more text comes.
TEST(ScreenModel, WrapRule) {
    const std::string eighty(80, 'x');
    struct Case {
        const char* name;
        CellPosition start;
        std::string text;
        CellPosition end;
        std::vector<std::pair<int, std::string>> rows;  // row and how it reads
    };
    // The sum of start column and length decides: 76 + 5 = 81 still fits, 77 + 5 = 82 does not, so
    // "abcde" goes to row 2 and ends at column 6. The 82 characters from row 3, column 10 leave
    // row 3 blank, fill row 4 and put two on row 5. A wrap from row 30 scrolls first, so the text
    // stands on row 30 again.
    const Case cases[] = {
        {"fits the rest of the row exactly",
         {1, 76},
         "abcde",
         {1, 81},
         {{1, rowWith(76, "abcde")}, {2, rowWith(1, "")}}},
        {"one too long starts the next row",
         {1, 77},
         "abcde",
         {2, 6},
         {{1, rowWith(1, "")}, {2, rowWith(1, "abcde")}}},
        {"longer than a row from column 1 runs on",
         {1, 1},
         eighty + "yz",
         {2, 3},
         {{1, eighty}, {2, rowWith(1, "yz")}}},
        {"longer than a row elsewhere starts anew and runs on",
         {3, 10},
         eighty + "yz",
         {5, 3},
         {{3, rowWith(1, "")}, {4, eighty}, {5, rowWith(1, "yz")}}},
        {"a full row leaves the next text to the next row", {1, 1}, eighty, {1, 81}, {{1, eighty}}},
        {"an empty text never wraps",
         {1, 80},
         "",
         {1, 80},
         {{1, rowWith(1, "")}, {2, rowWith(1, "")}}},
        {"wrapping below row 30 scrolls",
         {30, 78},
         "abcd",
         {30, 5},
         {{29, rowWith(1, "")}, {30, rowWith(1, "abcd")}}},
    };
    for (const Case& c : cases) {
        ScreenModel screen;
        moveCursor(screen, c.start.row, c.start.column);
        writeText(screen, c.text);
        EXPECT_EQ(screen.cursor.row, c.end.row) << c.name;
        EXPECT_EQ(screen.cursor.column, c.end.column) << c.name;
        for (const auto& [row, reads] : c.rows)
            EXPECT_EQ(rowText(screen, row), reads) << c.name << ", row " << row;
    }
}

TEST(ScreenModel, TextAfterAFullRowGoesToTheNextRow) {
    ScreenModel screen;
    writeText(screen, std::string(80, 'x'));
    // The full row left the cursor at row 1, column 81, so this single character triggers the wrap
    // that was still waiting.
    writeText(screen, "y");
    EXPECT_EQ(rowText(screen, 2), rowWith(1, "y"));

    // writeLine of a full row moves one row down, not two.
    ScreenModel lined;
    // Here the cursor also reaches column 81, and the line end must use up that waiting wrap.
    // Doing both would end on row 3.
    writeLine(lined, std::string(80, 'x'));
    EXPECT_EQ(lined.cursor.row, 2);
    EXPECT_EQ(lined.cursor.column, 1);
}

TEST(ScreenModel, CellsAreOpaqueGlyphsInTheTextColour) {
    ScreenModel screen;
    // A background other than 0 shows whether the glyph's unlit pixels are written as well. On a
    // black screen a glyph drawn with only its lit pixels would pass unnoticed.
    fillBox(screen, 0, 0, 639, 479, 2);
    moveCursor(screen, 3, 5);
    setColour(screen, 14);
    writeText(screen, "A\x80");  // Latin A, Cyrillic А
    for (int i = 0; i < 2; ++i) {
        const GlyphRows& glyph = cp866Glyph(i == 0 ? 'A' : 0x80);
        // Columns count from 1 and are 8 pixels wide, so column 5 starts at x 32 and column 6 at x
        // 40. Row 3 starts at y 32 in the same way, with 16 pixels to a row.
        const int left = 8 * (4 + i);
        for (int dy = 0; dy < 16; ++dy)
            for (int dx = 0; dx < 8; ++dx) {
                // The highest bit of a glyph row is its leftmost pixel.
                const bool ink = (glyph[static_cast<std::size_t>(dy)] & (0x80 >> dx)) != 0;
                ASSERT_EQ(pixelAt(screen, left + dx, 32 + dy), ink ? 14 : 0)
                    << "character " << i << " pixel " << dx << "," << dy;
            }
    }
    EXPECT_EQ(cellAt(screen, 3, 6), (TextCell{0x80, 14}));
    EXPECT_EQ(pixelAt(screen, 8 * 6, 32), 2) << "the cell after the text is untouched";
}

TEST(ScreenModel, WriteLineBelowTheLastRowScrollsEverythingUp) {
    ScreenModel screen;
    moveCursor(screen, 1, 1);
    writeText(screen, "top");
    moveCursor(screen, 2, 3);
    setColour(screen, 12);
    writeText(screen, "second");
    // Row 30 covers y 464 to 479. Pixels drawn there without any text show that scrolling moves
    // the picture and not just the characters.
    fillBox(screen, 600, 470, 601, 471, 9);  // pixels of row 30
    // The copy is taken before "last" is written, so it serves as the picture the scroll started
    // from.
    const ScreenModel before = screen;

    moveCursor(screen, 30, 1);
    writeLine(screen, "last");

    EXPECT_EQ(screen.cursor.row, 30);
    EXPECT_EQ(screen.cursor.column, 1);
    EXPECT_EQ(rowText(screen, 1), rowWith(3, "second"));
    // The colour belongs to the cell and travels with it: the "s" keeps its 12 one row higher.
    EXPECT_EQ(cellAt(screen, 1, 3), (TextCell{'s', 12}));
    EXPECT_EQ(rowText(screen, 29), rowWith(1, "last"));
    EXPECT_EQ(rowText(screen, 30), rowWith(1, ""));
    // Row 29, y 448 to 463, is left out because it now shows "last", which the copy does not have.
    for (int y = 0; y < 448; ++y)
        for (int x = 0; x < screenWidth; ++x)
            ASSERT_EQ(pixelAt(screen, x, y), pixelAt(before, x, y + 16)) << x << "," << y;
    // The box lies in the row the loop skips, so it is checked by itself: 470 - 16 = 454.
    EXPECT_EQ(pixelAt(screen, 600, 454), 9);
    for (int x = 0; x < screenWidth; ++x)
        for (int y = 464; y < 480; ++y)
            ASSERT_EQ(pixelAt(screen, x, y), 0) << "new bottom row " << x << "," << y;
}

// Coordinates may be any int, in any corner order, and only the part on the screen is drawn. The
// extreme cases would overflow if the drawing code took widths or differences in plain int, or
// would run for billions of steps if it walked the pixels off the screen.
TEST(ScreenModel, ClippingOfBoxesAndLines) {
    struct Case {
        const char* name;
        std::function<void(ScreenModel&)> draw;
        // Number of pixels in colour 3 after drawing. Zero together with a list of pixels means
        // the number is not checked.
        std::size_t lit;
        std::vector<Pixel> includes;
    };
    // Counts follow from inclusive ends: x 0 to 5 by y 0 to 5 is 36 pixels, and the cut frame
    // keeps 10 on its bottom and 9 more on its right side, 19. In the rounding case x 0 is exactly
    // halfway, where y has advanced 644245000.5; away from the start that is 644245001, and
    // -644244856 + 644245001 = 145. Rounding towards the start would give 144.
    const Case cases[] = {
        {"box over the top left corner",
         [](ScreenModel& s) { fillBox(s, -10, -10, 5, 5, 3); },
         36,
         {{0, 0}, {5, 5}}},
        {"box corners in any order",
         [](ScreenModel& s) { fillBox(s, 5, 5, -10, -10, 3); },
         36,
         {{0, 0}, {5, 5}}},
        {"box to the int limits",
         [](ScreenModel& s) { fillBox(s, 630, 470, INT_MAX, INT_MAX, 3); },
         100,
         {{639, 479}}},
        {"box of the whole int range",
         [](ScreenModel& s) { fillBox(s, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 3); },
         640 * 480,
         {}},
        {"box right of the screen", [](ScreenModel& s) { fillBox(s, 640, 0, 800, 10, 3); }, 0, {}},
        {"box above the screen", [](ScreenModel& s) { fillBox(s, 0, -20, 10, -1, 3); }, 0, {}},
        {"single pixel box",
         [](ScreenModel& s) { fillBox(s, 639, 479, 639, 479, 3); },
         1,
         {{639, 479}}},
        {"horizontal line over the int range",
         [](ScreenModel& s) { drawLine(s, INT_MIN, 240, INT_MAX, 240, 3); },
         640,
         {{0, 240}, {639, 240}}},
        {"vertical line through the screen",
         [](ScreenModel& s) { drawLine(s, 639, -5, 639, 500, 3); },
         480,
         {{639, 0}, {639, 479}}},
        {"diagonal from far off",
         [](ScreenModel& s) { drawLine(s, -100, -100, 1000, 1000, 3); },
         480,
         {{0, 0}, {479, 479}}},
        {"diagonal of the int range",
         [](ScreenModel& s) { drawLine(s, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 3); },
         480,
         {{0, 0}, {479, 479}}},
        {"line over the int range rounding a half away from its start",
         [](ScreenModel& s) { drawLine(s, INT_MIN + 1, -644244856, INT_MAX, 644245145, 3); },
         640,
         {{0, 145}, {639, 336}}},
        {"line wholly off the screen",
         [](ScreenModel& s) { drawLine(s, -50, -10, 700, -1, 3); },
         0,
         {}},
        {"steep line ends included",
         [](ScreenModel& s) { drawLine(s, 10, 20, 12, 30, 3); },
         11,
         {{10, 20}, {12, 30}}},
        {"line drawn backwards ends included",
         [](ScreenModel& s) { drawLine(s, 30, 7, 20, 4, 3); },
         11,
         {{30, 7}, {20, 4}}},
        {"point line", [](ScreenModel& s) { drawLine(s, 7, 8, 7, 8, 3); }, 1, {{7, 8}}},
        {"point line off the screen", [](ScreenModel& s) { drawLine(s, -1, 8, -1, 8, 3); }, 0, {}},
        {"frame outline only",
         [](ScreenModel& s) { drawFrame(s, 10, 10, 20, 15, 3); },
         2 * 11 + 2 * 4,
         {{10, 10}, {20, 15}, {15, 10}, {10, 12}, {20, 12}, {15, 15}}},
        {"frame partly off the screen",
         [](ScreenModel& s) { drawFrame(s, -5, -5, 9, 9, 3); },
         19,
         {{9, 0}, {0, 9}}},
        {"circle around a far centre",
         [](ScreenModel& s) { drawCircle(s, INT_MIN, INT_MIN, INT_MAX, 3); },
         0,
         {}},
        {"circle of the largest radius reaching in",
         [](ScreenModel& s) { drawCircle(s, -2147483000, 240, 2147483100, 3); },
         0,
         {{100, 240}}},
        {"fill started off the screen", [](ScreenModel& s) { fillArea(s, -1, INT_MAX, 3); }, 0, {}},
    };
    for (const Case& c : cases) {
        ScreenModel screen;
        c.draw(screen);
        // The circle of the largest radius takes the way without a count: its centre plus radius
        // gives x = -2147483000 + 2147483100 = 100, and only that pixel is checked. An empty list
        // still gets its count of 0 checked.
        if (c.lit != 0 || c.includes.empty()) {
            EXPECT_EQ(std::count(screen.pixels.begin(), screen.pixels.end(), 3),
                      static_cast<long>(c.lit))
                << c.name;
        }
        for (const Pixel& p : c.includes)
            EXPECT_EQ(pixelAt(screen, p.first, p.second), 3)
                << c.name << ": " << p.first << "," << p.second;
    }
}

// Bresenham's line walked step by step over every pixel, the textbook way.
std::set<Pixel> referenceLine(int x1, int y1, int x2, int y2) {
    std::set<Pixel> pixels;
    // Plain int differences limit this reference to moderate coordinates, which is why the lines
    // over the int range are checked by count and chosen pixels instead.
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
    // The longer axis advances at every step, and the other only when the error says so. Equal
    // lengths count as x major.
    const bool xMajor = dx >= dy;
    const int steps = std::max(dx, dy), minor = std::min(dx, dy);
    int x = x1, y = y1, error = 0;
    for (int t = 0; t <= steps; ++t) {
        // Clipping only skips the insert while the walk goes on, so a start off the screen leaves
        // the error term, and with it the visible pixels, unchanged.
        if (x >= 0 && x < screenWidth && y >= 0 && y < screenHeight) pixels.insert({x, y});
        error += 2 * minor;
        // Taking equality as well rounds an exact half away from the start. From 0,0 to 5,2 the
        // error after each step is 4, -2, 2, -4, 0, so y rises after x 1 and x 3 and the pixels
        // are 0,0 1,0 2,1 3,1 4,2 5,2. A line of one point inserts its pixel before this runs, and
        // the loop ends.
        if (error >= steps) {
            error -= 2 * steps;
            (xMajor ? y : x) += xMajor ? sy : sx;
        }
        (xMajor ? x : y) += xMajor ? sx : sy;
    }
    return pixels;
}

TEST(ScreenModel, LinesMatchStepwiseBresenhamWhereverTheyStart) {
    struct Case {
        int x1, y1, x2, y2;
    };
    // Drawing a line backwards can give other pixels, so both directions are listed. Between
    // -300,-77 and 900,411 the pixel at x 75 is a tie: forwards 152.5 becomes 153 and y is 76,
    // backwards 335.5 becomes 336 and y is 75.
    const Case cases[] = {
        {0, 0, 5, 2},     {5, 2, 0, 0},        {-300, -77, 900, 411}, {900, 411, -300, -77},
        {3, 470, 20, -9}, {-1000, 5, 2000, 9}, {620, -50, 600, 700},  {100, 100, 101, 300},
    };
    for (const Case& c : cases) {
        ScreenModel screen;
        drawLine(screen, c.x1, c.y1, c.x2, c.y2, 5);
        EXPECT_EQ(pixelsOfColour(screen, 5), referenceLine(c.x1, c.y1, c.x2, c.y2))
            << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
    }
}

// The midpoint circle walked octant by octant with its integer decision term.
std::set<Pixel> referenceCircle(int cx, int cy, int r) {
    std::set<Pixel> pixels;
    const auto put = [&](int x, int y) {
        if (x >= 0 && x < screenWidth && y >= 0 && y < screenHeight) pixels.insert({x, y});
    };
    // The walk starts at the far end of the vertical radius. A negative radius makes y smaller
    // than x at once, so the result is empty.
    int x = 0, y = r, d = 1 - r;
    // One eighth of the circle is enough, from x = 0 until x passes y; the mirroring below yields
    // the rest. Pixels on an axis or a diagonal come up more than once, and the set keeps one.
    while (x <= y) {
        for (const int sx : {1, -1})
            for (const int sy : {1, -1}) {
                put(cx + sx * x, cy + sy * y);
                put(cx + sx * y, cy + sy * x);
            }
        // A negative term means the midpoint between the two candidate pixels lies inside the
        // circle, so y stays; otherwise y drops by one. Radius 4 gives the offsets 0,4 1,4 2,3
        // 3,3.
        if (d < 0) {
            d += 2 * x + 3;
        } else {
            d += 2 * (x - y) + 5;
            --y;
        }
        ++x;
    }
    return pixels;
}

TEST(ScreenModel, CircleIsTheMidpointCircle) {
    for (int r = 0; r <= 60; ++r) {
        ScreenModel screen;
        drawCircle(screen, 320, 240, r, 9);
        ASSERT_EQ(pixelsOfColour(screen, 9), referenceCircle(320, 240, r)) << "radius " << r;
    }
    struct Case {
        int x, y, r;
    };
    // These reach in from above, from the corner and from the right. The last lies wholly outside:
    // the corners are 400 pixels from the centre, less than its radius of 500, so nothing may be
    // lit.
    const Case clipped[] = {{320, -1000, 1200}, {-5, -5, 30}, {700, 240, 100}, {320, 240, 500}};
    for (const Case& c : clipped) {
        ScreenModel screen;
        drawCircle(screen, c.x, c.y, c.r, 9);
        EXPECT_EQ(pixelsOfColour(screen, 9), referenceCircle(c.x, c.y, c.r))
            << c.x << "," << c.y << " r " << c.r;
    }
    ScreenModel none;
    drawCircle(none, 320, 240, -3, 9);
    EXPECT_TRUE(pixelsOfColour(none, 9).empty()) << "negative radius";
}

// An arc runs from its first angle counter-clockwise to its second, whatever their order as
// numbers. Angles are in radians, with 0 to the right and pi / 2 up.
TEST(ScreenModel, ArcsRunCounterClockwiseWithUpPositive) {
    constexpr double pi = std::numbers::pi;
    // Off the axes the nearest pixel of a radius-10 circle lies 0.0997 from
    // them, so this margin puts the axis pixels safely inside.
    constexpr double e = 0.01;
    using Offset = std::pair<int, int>;  // dx, dy with dy downwards
    struct Case {
        const char* name;
        double from, to;
        std::function<bool(int dx, int dy)> onArc;
    };
    // Where the first angle is the larger, the arc goes the long way round: from pi / 2 to 0 it
    // passes left and down and takes three quarters of the circle.
    const Case cases[] = {
        {"upper right quarter", -e, pi / 2 + e, [](int dx, int dy) { return dx >= 0 && dy <= 0; }},
        {"from up back round to the right", pi / 2 - e, e,
         [](int dx, int dy) { return dx <= 0 || dy >= 0; }},
        {"left half", pi / 2 - e, 3 * pi / 2 + e, [](int dx, int) { return dx <= 0; }},
        {"right half across zero", 3 * pi / 2 - e, pi / 2 + e, [](int dx, int) { return dx >= 0; }},
        {"lower half from negative angles", -pi - e, e, [](int, int dy) { return dy >= 0; }},
        {"angles beyond a turn", 2 * pi - e, 2 * pi + pi / 2 + e,
         [](int dx, int dy) { return dx >= 0 && dy <= 0; }},
        {"whole turn", 1, 1 + 2 * pi, [](int, int) { return true; }},
        {"not a number draws nothing", std::nan(""), 1, [](int, int) { return false; }},
    };
    // The whole circle fits on the screen, so clipping hides no pixel that a case asks about.
    const std::set<Pixel> circle = referenceCircle(100, 100, 10);
    for (const Case& c : cases) {
        ScreenModel screen;
        drawArc(screen, 100, 100, 10, 13, c.from, c.to);
        const std::set<Pixel> lit = pixelsOfColour(screen, 13);
        for (const Pixel& p : circle) {
            const Offset o{p.first - 100, p.second - 100};
            EXPECT_EQ(lit.contains(p), c.onArc(o.first, o.second))
                << c.name << ": " << o.first << "," << o.second;
        }
        // The loop above asks only about circle pixels; this one catches pixels lit anywhere else.
        for (const Pixel& p : lit) EXPECT_TRUE(circle.contains(p)) << c.name << ": off the circle";
    }
}

// The arc's rule worked out with each pixel's angle alone.
std::set<Pixel> referenceArc(int cx, int cy, int r, double from, double to) {
    constexpr double turn = 2 * std::numbers::pi;
    // Brings an angle into one positive turn. The result of fmod has the sign of its first
    // argument, so -1 stays -1 and needs a turn added, giving about 5.28.
    const auto normal = [](double a) {
        a = std::fmod(a, turn);
        return a < 0 ? a + turn : a;
    };
    std::set<Pixel> arc;
    // A full turn has to be noticed before normalising, because a sweep of exactly one turn
    // becomes 0 and would keep only the starting point.
    const bool whole = to - from >= turn;
    // This also handles a first angle larger than the second: from pi to 0 the difference is -pi,
    // which normalises to a sweep of pi.
    const double sweep = normal(to - from);
    for (const Pixel& p : referenceCircle(cx, cy, r)) {
        // The row difference is taken as centre minus pixel because y grows downwards while angles
        // grow upwards. For radius 0 both differences are 0, and atan2 gives 0.
        const double angle =
            std::atan2(static_cast<double>(cy - p.second), static_cast<double>(p.first - cx));
        // Measuring from the start turns the test into one comparison, even for arcs that cross
        // angle 0. An end equal to the pixel's own angle makes both sides the same calculation, so
        // the pixel is kept without any tolerance.
        if (whole || normal(angle - from) <= sweep) arc.insert(p);
    }
    return arc;
}

TEST(ScreenModel, ArcsTakeExactlyThePixelsTheirAnglesPut) {
    constexpr double pi = std::numbers::pi;
    // Ends on a pixel's own angle (an end pixel belongs to the arc), sweeps
    // of nothing, of half a turn and of nearly a whole one, ends many turns
    // out, and ends spread over several turns.
    struct Case {
        double from, to;
    };
    // The list is shared by all radii: angles taken from the pixels of one circle are tried on the
    // others too.
    std::vector<Case> cases = {
        {1.4, 3.1},        {4.3, 6.28},         {0, 0},         {0, pi},          {pi, 0},
        {-pi, pi - 1e-12}, {0, 2 * pi - 1e-15}, {1e5, 1e5 + 1}, {-3e6, -3e6 + 2}, {5e5, 5e5 + pi}};
    const int radii[] = {0, 1, 4, 10, 37, 150};
    for (const int r : radii) {
        const std::set<Pixel> pixels = referenceCircle(320, 240, r);
        const std::vector<Pixel> circle(pixels.begin(), pixels.end());
        // Samples the circle at roughly seven places. The lower bound of 1 keeps the loop moving
        // for radii 0 and 1, whose circles have fewer than seven pixels.
        for (std::size_t i = 0; i < circle.size();
             i += std::max<std::size_t>(1, circle.size() / 7)) {
            // The same expression as in referenceArc, so the angle is the identical double and the
            // ends below fall exactly on the pixel.
            const double angle = std::atan2(static_cast<double>(240 - circle[i].second),
                                            static_cast<double>(circle[i].first - 320));
            cases.push_back({angle, angle});
            cases.push_back({angle, angle + 1});
            cases.push_back({angle - 1, angle});
            cases.push_back({angle, angle + pi});
            cases.push_back({angle - pi, angle});
            cases.push_back({angle + 2 * pi, angle + 4 * pi - 0.5});
        }
    }
    // A fixed seed gives the same angles on every run, so a failure can be repeated.
    unsigned seed = 12345;
    const auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        // Keeps the upper 24 bits and divides by 2 to the 24th, giving a value from 0 up to but
        // not including 1. The product above wraps around, which is defined for unsigned.
        return static_cast<double>(seed >> 8) / (1u << 24);
    };
    // Both ends lie between -50 and 50, so the second may come before the first or many turns
    // after it.
    for (int i = 0; i < 40; ++i) cases.push_back({100 * next() - 50, 100 * next() - 50});
    ScreenModel screen;
    for (const int r : radii) {
        const std::set<Pixel> circle = referenceCircle(320, 240, r);
        for (const Case& c : cases) {
            // One screen serves all cases, so the circle is first painted black to remove the
            // previous arc. What another radius left behind does no harm, since only pixels of the
            // present circle are read.
            drawCircle(screen, 320, 240, r, 0);
            drawArc(screen, 320, 240, r, 7, c.from, c.to);
            const std::set<Pixel> arc = referenceArc(320, 240, r, c.from, c.to);
            for (const Pixel& p : circle)
                ASSERT_EQ(pixelAt(screen, p.first, p.second) == 7, arc.contains(p))
                    << "radius " << r << " from " << c.from << " to " << c.to << ": pixel "
                    << p.first << "," << p.second;
        }
    }
}

TEST(ScreenModel, LampArcsLieUpperLeftAndLowerRight) {
    ScreenModel screen;
    drawArc(screen, 65, 180, 4, 12, 1.4, 3.1);
    drawArc(screen, 65, 180, 4, 6, 4.3, 6.28);
    // The pixel at 66,176 has the angle 1.33, just before the start at 1.4, and 61,180 lies at pi,
    // just past 3.1. In the lower arc 63,183 at 4.12 comes before the start at 4.3, and 69,180 at
    // a full turn lies past 6.28.
    const std::set<Pixel> highlight{{65, 176}, {64, 176}, {63, 177},
                                    {62, 177}, {62, 178}, {61, 179}};
    const std::set<Pixel> shadow{{65, 184}, {64, 184}, {66, 184}, {67, 183},
                                 {68, 183}, {68, 182}, {69, 181}};
    EXPECT_EQ(pixelsOfColour(screen, 12), highlight);
    EXPECT_EQ(pixelsOfColour(screen, 6), shadow);
}

// The fill spreads over every colour except its own, so an outline holds it only when drawn in the
// fill colour. A start on that colour changes nothing.
TEST(ScreenModel, FillAreaStopsAtItsOwnColourOnly) {
    struct Case {
        const char* name;
        std::function<void(ScreenModel&)> prepare;
        int x, y;
        std::function<int(int x, int y)> expected;  // colour after the fill
    };
    // Includes the outline itself; onFrame picks out just the outline.
    const auto inFrame = [](int x, int y) { return x >= 10 && x <= 20 && y >= 10 && y <= 15; };
    const auto onFrame = [=](int x, int y) {
        return inFrame(x, y) && (x == 10 || x == 20 || y == 10 || y == 15);
    };
    const Case cases[] = {
        {"inside a frame of the fill colour",
         [](ScreenModel& s) { drawFrame(s, 10, 10, 20, 15, 5); }, 15, 12,
         [=](int x, int y) { return inFrame(x, y) ? 5 : 0; }},
        {"outside a frame of the fill colour",
         [](ScreenModel& s) { drawFrame(s, 10, 10, 20, 15, 5); }, 300, 300,
         [=](int x, int y) { return inFrame(x, y) && !onFrame(x, y) ? 0 : 5; }},
        {"a frame of another colour does not hold it",
         [](ScreenModel& s) { drawFrame(s, 10, 10, 20, 15, 3); }, 15, 12,
         [](int, int) { return 5; }},
        {"started on the fill colour fills nothing",
         [](ScreenModel& s) { drawFrame(s, 10, 10, 20, 15, 5); }, 10, 12,
         [=](int x, int y) { return onFrame(x, y) ? 5 : 0; }},
        {"a diagonal outline holds a fill",
         [](ScreenModel& s) {
             // Neighbouring pixels of these diagonals touch only at their corners. The fill must
             // therefore spread to side neighbours alone, or it would slip through the outline.
             drawLine(s, 50, 40, 60, 50, 5);
             drawLine(s, 60, 50, 50, 60, 5);
             drawLine(s, 50, 60, 40, 50, 5);
             drawLine(s, 40, 50, 50, 40, 5);
         },
         50, 50, [](int x, int y) { return std::abs(x - 50) + std::abs(y - 50) <= 10 ? 5 : 0; }},
        {"the empty screen fills whole", [](ScreenModel&) {}, 639, 479, [](int, int) { return 5; }},
    };
    for (const Case& c : cases) {
        ScreenModel screen;
        c.prepare(screen);
        fillArea(screen, c.x, c.y, 5);
        for (int y = 0; y < screenHeight; ++y)
            for (int x = 0; x < screenWidth; ++x)
                ASSERT_EQ(pixelAt(screen, x, y), c.expected(x, y))
                    << c.name << ": pixel " << x << "," << y;
    }
}

// A cell forgets its character only when a box covers all of its 8 by 16 pixels or the screen is
// cleared. The box ending at x 38 leaves column x 39 free, so the text stays on record although
// most of it is painted over.
TEST(ScreenModel, CellTextSurvivesLinesButNotCoveringBoxes) {
    struct Case {
        const char* name;
        std::function<void(ScreenModel&)> draw;
        bool kept;
    };
    // The text stands on row 3, column 5: x 32-39, y 32-47.
    const Case cases[] = {
        {"a line across the cell", [](ScreenModel& s) { drawLine(s, 0, 40, 639, 40, 8); }, true},
        {"a box over part of the cell", [](ScreenModel& s) { fillBox(s, 32, 32, 38, 47, 0); },
         true},
        {"a box over the whole cell", [](ScreenModel& s) { fillBox(s, 32, 32, 39, 47, 2); }, false},
        {"a box over the cell and more, off the screen too",
         [](ScreenModel& s) { fillBox(s, -9, 0, 200, 100, 0); }, false},
        {"a fill through the cell", [](ScreenModel& s) { fillArea(s, 0, 0, 6); }, true},
        {"clearing the screen", [](ScreenModel& s) { clearScreen(s); }, false},
    };
    for (const Case& c : cases) {
        ScreenModel screen;
        moveCursor(screen, 3, 5);
        setColour(screen, 11);
        writeText(screen, "Q");
        c.draw(screen);
        // A kept cell must still report colour 11: the record does not follow the pixels that the
        // line or the fill painted over it.
        EXPECT_EQ(cellAt(screen, 3, 5), c.kept ? std::optional(TextCell{'Q', 11}) : std::nullopt)
            << c.name;
    }
}

// A cell becomes dirty when its pixels or its recorded text change, not merely because something
// was drawn on it.
TEST(ScreenModel, DirtyCellsAreThoseThatChanged) {
    struct Case {
        const char* name;
        std::function<void(ScreenModel&)> draw;
        std::vector<CellPosition> dirty;
    };
    const Case cases[] = {
        {"a text marks its cells",
         [](ScreenModel& s) {
             moveCursor(s, 2, 79);
             writeText(s, "ab");
         },
         {{2, 79}, {2, 80}}},
        {"the same text again marks nothing",
         [](ScreenModel& s) {
             moveCursor(s, 1, 1);
             writeText(s, "ok");
         },
         {}},
        {"a space over nothing records a glyph",
         [](ScreenModel& s) {
             // The pixels stay black here, yet the cell goes from no text to a recorded space, and
             // that counts as a change.
             moveCursor(s, 5, 5);
             writeText(s, " ");
         },
         {{5, 5}}},
        {"a pixel marks its cell", [](ScreenModel& s) { fillBox(s, 8, 16, 8, 16, 1); }, {{2, 2}}},
        {"black on black marks nothing",
         [](ScreenModel& s) { fillBox(s, 100, 100, 300, 300, 0); },
         {}},
        {"a box over cells already its colour marks only the cell that differed",
         [](ScreenModel& s) {
             // Pixel 100,100 lies in row 7, column 13, since 100 / 16 = 6 and 100 / 8 = 12
             // counting from 0. The box at y 95 touches the last line of row 6, and the final box,
             // starting at x 3, repairs just one pixel of that cell. Checking only a cell's first
             // lines or its whole width would miss it.
             fillBox(s, 0, 0, 639, 479, 3);
             fillBox(s, 100, 100, 100, 100, 5);
             fillBox(s, 3, 95, 2, 95, 5);
             // Clears the marks of the preparation so that only the last box counts.
             s.dirty.reset();
             fillBox(s, 3, 90, 636, 110, 3);
         },
         {{7, 13}, {6, 1}}},
        {"a box erasing text marks it",
         [](ScreenModel& s) { fillBox(s, 0, 0, 15, 15, 0); },
         {{1, 1}, {1, 2}}},
        {"rubbing out marks the cell",
         [](ScreenModel& s) {
             moveCursor(s, 1, 3);
             rubOut(s);
         },
         {{1, 2}}},
    };
    for (const Case& c : cases) {
        ScreenModel screen;
        moveCursor(screen, 1, 1);
        writeText(screen, "ok");
        // A new screen has all cells dirty and the text marks its own, so the set is emptied
        // before the drawing under test. The "ok" in row 1 stays for the cases that repeat or
        // erase it.
        screen.dirty.reset();
        c.draw(screen);
        CellSet expected;
        for (const CellPosition& p : c.dirty) expected.set(cellIndex(p.row, p.column));
        // Comparing whole sets also fails on cells marked without need.
        EXPECT_EQ(screen.dirty, expected) << c.name;
    }
    EXPECT_TRUE(ScreenModel{}.dirty.all()) << "a new screen is shown whole";
}

// The walk goes word by word: the cells on either side of a word's edge,
// the first and the last.
TEST(ScreenModel, CellWalkVisitsTheCellsOfTheSetInOrder) {
    // Counting cells row by row from 0, 1,64 and 1,65 are cells 63 and 64, and 2,48 and 2,49 are
    // 127 and 128, the two sides of a 64-bit edge. The last, 30,80, is cell 2399.
    const std::vector<std::pair<int, int>> cells = {{1, 1},  {1, 64},  {1, 65}, {2, 48},
                                                    {2, 49}, {13, 41}, {30, 80}};
    CellSet set;
    for (const auto& [row, column] : cells) set.set(cellIndex(row, column));
    std::vector<std::pair<int, int>> visited;
    forEachCell(set, [&](int row, int column) { visited.emplace_back(row, column); });
    EXPECT_EQ(visited, cells);

    std::size_t all = 0;
    int last = -1;
    forEachCell(CellSet().set(), [&](int row, int column) {
        const auto i = static_cast<int>(cellIndex(row, column));
        // Starting from -1 and asking for exactly one more each time rules out gaps, repeats and a
        // wrong order. An early stop would pass here, which is why the count is checked
        // afterwards.
        EXPECT_EQ(i, last + 1) << row << "," << column;
        last = i;
        ++all;
    });
    EXPECT_EQ(all, static_cast<std::size_t>(cellCount)) << "every cell of a full set, none past it";
    forEachCell(CellSet(), [](int row, int column) { ADD_FAILURE() << row << "," << column; });
}

TEST(ScreenModel, RubOutStepsBackAndBlanks) {
    struct Case {
        const char* name;
        CellPosition before;
        CellPosition after;
    };
    const Case cases[] = {
        {"within a row", {4, 7}, {4, 6}},
        {"after a full row", {4, 81}, {4, 80}},
        {"from column 1 to the row above", {4, 1}, {3, 80}},
        {"nothing before the first cell", {1, 1}, {1, 1}},
    };
    for (const Case& c : cases) {
        ScreenModel screen;
        // The colour 7 behind the rows keeps the black of a rubbed-out cell from being there
        // already.
        fillBox(screen, 0, 0, 639, 479, 7);
        for (int row = 1; row <= 4; ++row) {
            moveCursor(screen, row, 1);
            writeText(screen, std::string(80, 'm'));
        }
        // Set directly because moveCursor holds the column at 80, and one case needs the 81 that a
        // full row leaves.
        screen.cursor = c.before;
        rubOut(screen);
        EXPECT_EQ(screen.cursor.row, c.after.row) << c.name;
        EXPECT_EQ(screen.cursor.column, c.after.column) << c.name;
        // The cursor moves exactly when a cell is erased. At row 1, column 1 it stays, and the
        // character there must survive.
        const bool erased = c.after.row != c.before.row || c.after.column != c.before.column;
        EXPECT_EQ(cellAt(screen, c.after.row, c.after.column).has_value(), !erased) << c.name;
        if (erased) {
            const int left = 8 * (c.after.column - 1), top = 16 * (c.after.row - 1);
            for (int y = top; y < top + 16; ++y)
                for (int x = left; x < left + 8; ++x) ASSERT_EQ(pixelAt(screen, x, y), 0) << c.name;
        }
    }
}

// Row and column are held to their limits independently, so 0,100 becomes 1,80.
TEST(ScreenModel, CursorAndColourStayInRange) {
    struct Case {
        int row, column;
        CellPosition held;
    };
    const Case cases[] = {
        {0, 100, {1, 80}},  {INT_MIN, INT_MIN, {1, 1}}, {INT_MAX, INT_MAX, {30, 80}},
        {30, 80, {30, 80}}, {7, 12, {7, 12}},
    };
    for (const Case& c : cases) {
        ScreenModel screen;
        moveCursor(screen, c.row, c.column);
        EXPECT_EQ(screen.cursor.row, c.held.row) << c.row << "," << c.column;
        EXPECT_EQ(screen.cursor.column, c.held.column) << c.row << "," << c.column;
    }
    ScreenModel screen;
    // Only the low four bits of a colour count: 20 gives 4 and -1 gives 15. A plain remainder
    // would leave -1 negative.
    setColour(screen, 16 + 4);
    EXPECT_EQ(screen.colour, 4);
    setColour(screen, -1);
    EXPECT_EQ(screen.colour, 15);
    // The boxes reduce their colour argument the same way, even near the lowest int.
    fillBox(screen, 0, 0, 0, 0, INT_MIN + 2);
    EXPECT_EQ(pixelAt(screen, 0, 0), 2);
}

TEST(Cp866Font, GlyphsComeFromTheirCharacters) {
    // Cyrillic letters that share their shape with a Latin one must show the
    // same glyph; the others must differ from every Latin letter.
    struct Same {
        std::uint8_t cyrillic;
        char latin;
    };
    const Same same[] = {{0x80, 'A'}, {0x82, 'B'}, {0x85, 'E'}, {0x8C, 'M'},
                         {0x8E, 'O'}, {0x90, 'P'}, {0x91, 'C'}, {0x92, 'T'},
                         {0xAE, 'o'}, {0xE0, 'p'}, {0xE1, 'c'}};
    for (const Same& s : same)
        EXPECT_EQ(cp866Glyph(s.cyrillic), cp866Glyph(static_cast<std::uint8_t>(s.latin)))
            << int{s.cyrillic};
    // The range from A to z also takes in the few signs between the capitals and the small
    // letters.
    for (const int distinct : {0x81, 0x83, 0x8F, 0x9F, 0xA1, 0xF1}) {
        for (int c = 'A'; c <= 'z'; ++c)
            EXPECT_NE(cp866Glyph(static_cast<std::uint8_t>(distinct)),
                      cp866Glyph(static_cast<std::uint8_t>(c)))
                << distinct << " vs " << c;
    }
    const GlyphRows blank{};
    // Code 0 shows as empty as a space does, whereas the other control codes tried below have
    // visible glyphs.
    EXPECT_EQ(cp866Glyph(' '), blank);
    EXPECT_EQ(cp866Glyph(0), blank);
    for (const int shown : {0x01, 0x03, 0x18, 0x7F, 0xB0, 0xC4, 0xDB})
        EXPECT_NE(cp866Glyph(static_cast<std::uint8_t>(shown)), blank) << shown;
    // Box drawing: ─ is a horizontal bar across the whole cell.
    bool fullRow = false;
    // One row with all eight pixels lit is enough, since the bar then meets its neighbours at both
    // cell edges.
    for (const std::uint8_t row : cp866Glyph(0xC4)) fullRow = fullRow || row == 0xFF;
    EXPECT_TRUE(fullRow);
}

}  // namespace
}  // namespace af
