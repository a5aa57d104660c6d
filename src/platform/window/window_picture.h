#pragma once
// The window's picture drawn into the pixels of its surface: the 640x480
// colour numbers scaled to the letterbox place by nearest pixels, which at a
// whole scale is every screen pixel as a square. Apart from SDL so that the
// exact pixels can be tested without a window.

#include <array>
#include <cstdint>

#include "platform/screen/vga_palette.h"
#include "platform/window/window_layout.h"

namespace af {

// Rows of pixels in memory, as an SDL surface holds them.
struct PixelTarget {
    std::uint8_t* pixels = nullptr;
    int pitch = 0;  // bytes from one row to the next
    int width = 0;
    int height = 0;
    int bytesPerPixel = 4;  // 1 to 4
    // Each palette colour as the target's pixel value (SDL_MapRGB).
    std::array<std::uint32_t, paletteSize> colours{};
};

// Draws the part `source` (in screen pixels) of `picture` (screenWidth x
// screenHeight colour numbers) shown at `place` of the target: every target
// pixel whose nearest screen pixel lies in it, cut to the target. Gives the
// part of the target drawn, empty when nothing was.
PixelRect drawPicture(const std::uint8_t* picture, const PixelRect& source, const PixelRect& place,
                      PixelTarget& target);

// The same target pixels as drawPicture's for `source`, all in palette
// colour `colour`: what is drawn over the picture (the typing caret).
PixelRect fillPart(std::uint8_t colour, const PixelRect& source, const PixelRect& place,
                   PixelTarget& target);

// Where the typing caret stands on the screen, in screen pixels: the two
// bottom lines of the text cell at `row`, `column` (1-based), as the PC's
// text cursor stands.
PixelRect caretRect(int row, int column);

}  // namespace af
