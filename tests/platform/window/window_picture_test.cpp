/*
 * Draws palette pictures into plain memory laid out like a window surface and checks every byte of
 * it. The first test compares each target pixel with the screen pixel that its position maps back
 * to, over several scales, pixel sizes and clippings, and demands that all other bytes keep their
 * filler. The second finds the caret's rectangle on the screen and fills it through the same kind
 * of placement.
 */
#include "platform/window/window_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/screen/screen_model.h"

namespace af {
namespace {

// A picture in which neighbouring pixels differ, so that a pixel taken from
// the wrong place shows.
std::vector<std::uint8_t> pattern() {
    // One step across changes the value by 7 and one step down by 3, modulo 16, so a shift by one
    // pixel either way always changes the colour. The values stay within 0 to 15.
    std::vector<std::uint8_t> picture(static_cast<std::size_t>(screenWidth) * screenHeight);
    for (int y = 0; y < screenHeight; ++y)
        for (int x = 0; x < screenWidth; ++x)
            picture[static_cast<std::size_t>(y) * screenWidth + x] =
                static_cast<std::uint8_t>((x * 7 + y * 3) % 16);
    return picture;
}

// Reads one to four bytes with the lowest first: the bytes 04 03 give 0x0304.
std::uint32_t readPixel(const std::uint8_t* at, int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= std::uint32_t{at[i]} << (8 * i);  // little-endian
    return value;
}

TEST(WindowPicture, EveryTargetPixelIsItsNearestScreenPixel) {
    struct Case {
        const char* name;
        int width, height, bytesPerPixel;
        // place is where the whole screen lies in the target, source the part of the screen to
        // draw, and drawn the target rectangle that must come back.
        PixelRect place;
        PixelRect source;
        PixelRect drawn;
        int times, over;  // the scale as a fraction
    };
    const PixelRect all{0, 0, screenWidth, screenHeight};
    // At 2x letterboxed, source row 16 lands at 20 + 16 * 2 = 52. At half size target pixel x
    // shows screen pixel 2x, so the source columns 9 to 16 are seen at x = 5 to 8, which show 10,
    // 12, 14 and 16. A place with negative x and y is cut at the target's edge, and a source
    // beyond the screen is cut to the screen.
    const Case cases[] = {
        {"2x, all", 1280, 960, 4, {0, 0, 1280, 960}, all, {0, 0, 1280, 960}, 2, 1},
        {"2x, a row of cells",
         1280,
         960,
         4,
         {0, 0, 1280, 960},
         {0, 16, 640, 16},
         {0, 32, 1280, 32},
         2,
         1},
        {"2x, one cell",
         1280,
         960,
         4,
         {0, 0, 1280, 960},
         {312, 144, 8, 16},
         {624, 288, 16, 32},
         2,
         1},
        {"2x letterboxed, rows 2 and 3",
         1400,
         1000,
         4,
         {60, 20, 1280, 960},
         {0, 16, 640, 32},
         {60, 52, 1280, 64},
         2,
         1},
        {"1x", 700, 500, 4, {30, 10, 640, 480}, {0, 464, 640, 16}, {30, 474, 640, 16}, 1, 1},
        {"3x, the last line",
         1920,
         1440,
         4,
         {0, 0, 1920, 1440},
         {0, 479, 640, 1},
         {0, 1437, 1920, 3},
         3,
         1},
        {"half size", 320, 240, 4, {0, 0, 320, 240}, all, {0, 0, 320, 240}, 1, 2},
        {"half size, one cell", 320, 240, 4, {0, 0, 320, 240}, {9, 16, 8, 16}, {5, 8, 4, 8}, 1, 2},
        {"16-bit pixels",
         1280,
         960,
         2,
         {0, 0, 1280, 960},
         {0, 100, 640, 20},
         {0, 200, 1280, 40},
         2,
         1},
        {"24-bit pixels", 640, 480, 3, {0, 0, 640, 480}, all, {0, 0, 640, 480}, 1, 1},
        {"8-bit pixels", 1280, 960, 1, {0, 0, 1280, 960}, {0, 0, 640, 16}, {0, 0, 1280, 32}, 2, 1},
        {"cut to the target", 600, 400, 4, {-20, -40, 640, 480}, all, {0, 0, 600, 400}, 1, 1},
        {"beyond the screen", 640, 480, 4, {0, 0, 640, 480}, {-5, -5, 900, 900}, all, 1, 1},
        {"nothing", 640, 480, 4, {0, 0, 640, 480}, {10, 10, 0, 5}, {}, 1, 1},
    };
    const std::vector<std::uint8_t> picture = pattern();
    constexpr std::uint8_t untouched = 0xEE;
    for (const Case& c : cases) {
        const int pitch = c.width * c.bytesPerPixel + 8;  // rows may be padded
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(pitch) * c.height, untouched);
        PixelTarget target{pixels.data(), pitch, c.width, c.height, c.bytesPerPixel, {}};
        // Four bytes need a case of their own, because shifting a 32-bit value by 32 is undefined.
        // Two bytes give 0xFFFF.
        const std::uint32_t mask =
            c.bytesPerPixel == 4 ? 0xFFFFFFFFu : (1u << (8 * c.bytesPerPixel)) - 1;
        // The four bytes of a colour differ, which shows a wrong byte order. For the picture's
        // values 0 to 15 the lowest byte runs from 4 to 64 in steps of 4, so the colours stay
        // distinct even at one byte per pixel and none equals the filler 0xEE.
        for (std::size_t i = 0; i < paletteSize; ++i)
            target.colours[i] = (0x01020304u * static_cast<std::uint32_t>(i + 1)) & mask;

        const PixelRect drawn = drawPicture(picture.data(), c.source, c.place, target);
        EXPECT_EQ(drawn, c.drawn) << c.name << ": drew " << drawn.width << "x" << drawn.height
                                  << "+" << drawn.x << "+" << drawn.y;
        // Both loops stop at the first wrong pixel, so a bad case reports one place instead of
        // thousands.
        int wrong = 0;
        for (int y = 0; y < c.height && wrong == 0; ++y) {
            for (int x = 0; x < c.width && wrong == 0; ++x) {
                const std::uint8_t* at = pixels.data() + static_cast<std::size_t>(y) * pitch +
                                         static_cast<std::size_t>(x) * c.bytesPerPixel;
                // The test uses the wanted rectangle, not the returned one, so a wrong return
                // value cannot hide wrong pixels.
                const bool inside = x >= c.drawn.x && x < c.drawn.x + c.drawn.width &&
                                    y >= c.drawn.y && y < c.drawn.y + c.drawn.height;
                if (inside) {
                    // Maps the target pixel back to the screen, rounding down. At 2x with the
                    // place at 0, x = 625 gives 625 * 1 / 2 = 312; at half size x = 5 gives 5 * 2
                    // / 1 = 10.
                    const int sx = (x - c.place.x) * c.over / c.times;
                    const int sy = (y - c.place.y) * c.over / c.times;
                    const std::uint32_t want =
                        target.colours[picture[static_cast<std::size_t>(sy) * screenWidth + sx]];
                    if (readPixel(at, c.bytesPerPixel) != want) ++wrong;
                } else {
                    for (int i = 0; i < c.bytesPerPixel; ++i) wrong += at[i] != untouched;
                }
                if (wrong) ADD_FAILURE() << c.name << ": pixel " << x << "," << y;
            }
        }
        // The padding at the end of each row stays as it was.
        for (int y = 0; y < c.height; ++y)
            for (int i = c.width * c.bytesPerPixel; i < pitch; ++i)
                ASSERT_EQ(pixels[static_cast<std::size_t>(y) * pitch + i], untouched) << c.name;
    }
}

// The caret is drawn on the very target pixels that show its screen pixels,
// and on no others.
TEST(WindowPicture, TheCaretCoversTheBottomOfItsCell) {
    // The arguments are row and column, counted from 1: x = (6 - 1) * 8 = 40, and y = (8 - 1) * 16
    // + 14 = 126, the last two lines of the cell.
    const PixelRect caret = caretRect(8, 6);
    EXPECT_EQ(caret.x, 40);
    EXPECT_EQ(caret.y, 126);
    EXPECT_EQ(caret.width, 8);
    EXPECT_EQ(caret.height, 2);

    constexpr int width = 1400;
    constexpr int height = 1000;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4, 0);
    PixelTarget target{pixels.data(), width * 4, width, height, 4, {}};
    // The buffer starts as zeros, so no colour may be zero or a drawn pixel could not be counted.
    // Colour 15 becomes 16.
    for (std::uint32_t i = 0; i < paletteSize; ++i) target.colours[i] = i + 1;
    const PixelRect place{60, 20, 1280, 960};  // 2x, letterboxed
    const PixelRect drawn = fillPart(15, caret, place, target);
    // The caret's place is doubled and moved by the letterbox: 60 + 40 * 2 and 20 + 126 * 2. Its 8
    // by 2 pixels become 16 by 4.
    EXPECT_EQ(drawn.x, 60 + 80);
    EXPECT_EQ(drawn.y, 20 + 252);
    EXPECT_EQ(drawn.width, 16);
    EXPECT_EQ(drawn.height, 4);
    int filled = 0;
    int white = 0;  // inside the part drawn, in colour 15
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t value =
                readPixel(&pixels[(static_cast<std::size_t>(y) * width + x) * 4], 4);
            const bool inside = x >= drawn.x && x < drawn.x + drawn.width && y >= drawn.y &&
                                y < drawn.y + drawn.height;
            filled += value != 0;
            white += inside && value == 16;
        }
    }
    // This count proves that the whole part is filled with colour 15. The next one counts every
    // non-zero pixel, so equal totals leave none outside.
    EXPECT_EQ(white, 16 * 4);
    EXPECT_EQ(filled, 16 * 4) << "pixels outside the caret were drawn";
}

}  // namespace
}  // namespace af
