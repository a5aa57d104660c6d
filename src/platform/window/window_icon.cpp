#include "platform/window/window_icon.h"

#include <algorithm>
#include <cstddef>

#include "platform/screen/screen_model.h"

namespace af {
namespace {

// The main screen's colours by number.
constexpr int green = 2;
constexpr int lightGrey = 7;
constexpr int darkGrey = 8;
constexpr int lightGreen = 10;
constexpr int white = 15;

}  // namespace

PngImage windowIcon(int size) {
    size = std::clamp(size, 16, screenHeight);
    ScreenModel screen;
    // The frame of the main screen's boxes.
    drawFrame(screen, 0, 0, size - 1, size - 1, white);
    drawFrame(screen, 1, 1, size - 2, size - 2, lightGrey);
    drawFrame(screen, 2, 2, size - 3, size - 3, darkGrey);
    // The lamp as the main screen draws it, its light and shade as wide as
    // the icon is large.
    const int centre = size / 2;
    const int radius = size / 4;
    drawCircle(screen, centre, centre, radius, green);
    fillArea(screen, centre, centre, green);
    for (int r = radius; r > radius - size / 16; --r) {
        drawArc(screen, centre, centre, r, lightGreen, 1.4, 3.1);
        drawArc(screen, centre, centre, r, darkGrey, 4.3, 6.28);
    }

    PngImage icon;
    icon.width = size;
    icon.height = size;
    icon.colours.reserve(static_cast<std::size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) icon.colours.push_back(pixelAt(screen, x, y));
    return icon;
}

}  // namespace af
