/*
 * Checks the two steps that bring a changed screen to a canvas: changed cells are gathered into
 * pixel boxes, and a box is painted as RGBA bytes through the VGA palette. Cells count from 1 and
 * pixels from 0, and a cell is 8 pixels wide and 16 high.
 */
#include "platform/web/canvas_picture.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/screen/vga_palette.h"

namespace af {
namespace {

TEST(CanvasPicture, ChangedCellsBecomeBoxes) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> cells;  // row, column
        std::vector<PixelBox> boxes;
    };
    // A box is x, y, width, height. Row 2, column 3 starts at x = (3 - 1) * 8 = 16 and y = (2 - 1)
    // * 16 = 16. Rows join only when they touch and have the same extent.
    const Case cases[] = {
        {"nothing", {}, {}},
        {"one cell", {{2, 3}}, {{16, 16, 8, 16}}},
        {"a row from its leftmost to its rightmost change", {{1, 2}, {1, 5}}, {{8, 0, 32, 16}}},
        {"rows of the same extent joined", {{4, 1}, {5, 1}, {6, 1}}, {{0, 48, 8, 48}}},
        {"rows of other extents apart", {{4, 1}, {5, 2}}, {{0, 48, 8, 16}, {8, 64, 8, 16}}},
        {"rows with a gap apart", {{1, 1}, {3, 1}}, {{0, 0, 8, 16}, {0, 32, 8, 16}}},
        {"the last cell", {{30, 80}}, {{632, 464, 8, 16}}},
    };
    for (const Case& c : cases) {
        CellSet dirty;
        for (const auto& [row, column] : c.cells) dirty.set(cellIndex(row, column));
        EXPECT_EQ(changedBoxes(dirty), c.boxes) << c.name;
    }
    EXPECT_EQ(changedBoxes(CellSet().set()),
              (std::vector<PixelBox>{{0, 0, screenWidth, screenHeight}}))
        << "a whole new screen";
}

TEST(CanvasPicture, PaintsTheBoxInThePalettesColours) {
    ScreenModel screen;
    for (int x = 0; x < 16; ++x)
        screen.pixels[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(x);
    screen.pixels[static_cast<std::size_t>(screenWidth) * 2 + 20] = 14;
    // The filler 7 shows which bytes were left alone; alpha is written as 255, so a painted pixel
    // cannot pass for filler.
    std::vector<std::uint8_t> rgba(canvasBytes, 7);
    // The box covers x from 1 to 15 in row 0, which leaves pixels 0 and 16 as neighbours just
    // outside it.
    paintRgba(screen, {1, 0, 15, 1}, rgba);
    const auto pixel = [&](int x, int y) {
        const std::size_t at = (static_cast<std::size_t>(y) * screenWidth + x) * 4;
        return std::vector<std::uint8_t>(rgba.begin() + static_cast<std::ptrdiff_t>(at),
                                         rgba.begin() + static_cast<std::ptrdiff_t>(at + 4));
    };
    for (int x = 1; x < 16; ++x) {
        const Rgb c = vgaPalette()[static_cast<std::size_t>(x)];
        EXPECT_EQ(pixel(x, 0), (std::vector<std::uint8_t>{c.r, c.g, c.b, 255})) << x;
    }
    // Outside the box nothing is touched.
    EXPECT_EQ(pixel(0, 0), (std::vector<std::uint8_t>{7, 7, 7, 7}));
    EXPECT_EQ(pixel(16, 0), (std::vector<std::uint8_t>{7, 7, 7, 7}));
    EXPECT_EQ(pixel(20, 2), (std::vector<std::uint8_t>{7, 7, 7, 7}));
    paintRgba(screen, {20, 2, 1, 1}, rgba);
    // Colour 14 is the palette's yellow.
    EXPECT_EQ(pixel(20, 2), (std::vector<std::uint8_t>{0xFF, 0xFF, 0x55, 255}));
}

}  // namespace
}  // namespace af
