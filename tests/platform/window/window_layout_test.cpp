/*
 * Checks the arithmetic of the window: the scale it opens at, where the picture lies inside a
 * window of a given size, and which blocks of cells cover a set of changes. The picture is 640 by
 * 480 pixels at scale 1, and the tables sit close to the limits where a result changes.
 */
#include "platform/window/window_layout.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace af {
namespace {

TEST(WindowLayout, ScaleFitsTheDesktopWithItsFrame) {
    struct Case {
        int width, height;
        int scale;
    };
    // The frame is allowed 16 pixels across and 48 down: 3 * 640 + 16 = 1936 and 3 * 480 + 48 =
    // 1488. One pixel less either way gives 2, and the scale never falls below 1, even for an
    // empty desktop.
    const Case cases[] = {
        {1920, 1040, 2},  // a usual desktop less its panel
        {1600, 1200, 2},
        {1366, 728, 1},
        {640, 480, 1},  // no room for a frame, still the whole
                        // screen
        {0, 0, 1},
        {1936, 1488, 3},  // 3x and the frame, exactly
        {1935, 1488, 2},
        {1936, 1487, 2},
        {2560, 1400, 2},
        {3840, 2120, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(windowScale(c.width, c.height), c.scale) << c.width << "x" << c.height;
}

TEST(WindowLayout, LetterboxAtWholeScales) {
    struct Case {
        int width, height;
        PixelRect picture;
    };
    // The spare space is halved and rounded down: 1279 is too narrow for 2x, so x = (1279 - 640) /
    // 2 = 319. Below 1x the tighter side decides, and a width of 100 gives a height of 100 * 480 /
    // 640 = 75. The INT_MAX rows need products wider than int. A size without area gives an empty
    // rectangle.
    const Case cases[] = {
        {1280, 960, {0, 0, 1280, 960}},
        {1400, 1000, {60, 20, 1280, 960}},
        {1279, 960, {319, 240, 640, 480}},
        {1920, 1080, {320, 60, 1280, 960}},
        {640, 480, {0, 0, 640, 480}},
        {1920, 1441, {0, 0, 1920, 1440}},
        // Too small for 1x: shrunk, shape kept, all in view.
        {320, 480, {0, 120, 320, 240}},
        {640, 240, {160, 0, 320, 240}},
        {100, INT_MAX, {0, (INT_MAX - 75) / 2, 100, 75}},
        {INT_MAX, 30, {(INT_MAX - 40) / 2, 0, 40, 30}},
        {0, 100, {}},
        {-5, -5, {}},
    };
    for (const Case& c : cases) {
        const PixelRect got = letterbox(c.width, c.height);
        EXPECT_EQ(got, c.picture) << c.width << "x" << c.height << " gave " << got.width << "x"
                                  << got.height << "+" << got.x << "+" << got.y;
    }
}

TEST(WindowLayout, ChangedBlocks) {
    struct Case {
        const char* name;
        std::vector<CellPosition> cells;
        std::vector<CellBlock> blocks;
    };
    // A block is first row, row count, first column, column count, all counted from 1. Touching
    // rows join even when their columns differ, and the block takes the widest reach: columns 4 to
    // 80 in row 3 and column 1 in row 4 give columns 1 to 80.
    const Case cases[] = {
        {"nothing", {}, {}},
        {"one cell", {{.row = 7, .column = 40}}, {{7, 1, 40, 1}}},
        {"first and last cell",
         {{.row = 1, .column = 1}, {.row = 30, .column = 80}},
         {{1, 1, 1, 1}, {30, 1, 80, 1}}},
        {"a row's leftmost to its rightmost",
         {{.row = 5, .column = 9}, {.row = 5, .column = 3}},
         {{5, 1, 3, 7}}},
        {"neighbouring rows join, their columns too",
         {{.row = 3, .column = 80},
          {.row = 4, .column = 1},
          {.row = 3, .column = 4},
          {.row = 10, .column = 5}},
         {{3, 2, 1, 80}, {10, 1, 5, 1}}},
        {"a row inside the columns of the one above",
         {{.row = 12, .column = 20}, {.row = 12, .column = 30}, {.row = 13, .column = 25}},
         {{12, 2, 20, 11}}},
    };
    for (const Case& c : cases) {
        CellSet dirty;
        for (const CellPosition& cell : c.cells) dirty.set(cellIndex(cell.row, cell.column));
        const std::vector<CellBlock> got = changedBlocks(dirty);
        // Spells the blocks out for the failure message, as row+count,column+count.
        std::string text;
        for (const CellBlock& b : got)
            text += std::to_string(b.firstRow) + "+" + std::to_string(b.rowCount) + "," +
                    std::to_string(b.firstColumn) + "+" + std::to_string(b.columnCount) + " ";
        EXPECT_EQ(got, c.blocks) << c.name << ": got " << text;
    }
    EXPECT_EQ(changedBlocks(CellSet().set()), (std::vector<CellBlock>{{1, 30, 1, 80}}))
        << "a new screen";
}

}  // namespace
}  // namespace af
