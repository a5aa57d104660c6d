#pragma once
// The 16 colours of the graphics screen, numbered as the VGA palette counts
// them.

#include <cstdint>

namespace af {

enum class Colour : std::uint8_t {
    black = 0,
    blue = 1,
    green = 2,
    cyan = 3,
    red = 4,
    magenta = 5,
    brown = 6,
    lightGrey = 7,
    darkGrey = 8,
    lightBlue = 9,
    lightGreen = 10,
    lightCyan = 11,
    lightRed = 12,
    lightMagenta = 13,
    yellow = 14,
    white = 15,
};

// The palette index 0-15, what a framebuffer stores.
constexpr int colourIndex(Colour colour) {
    return static_cast<int>(colour);
}

}  // namespace af
