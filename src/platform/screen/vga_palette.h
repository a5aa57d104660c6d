#pragma once
// The standard 16-colour VGA palette, colour number -> 24-bit RGB. Screenshots
// and the window show exactly these values.

#include <array>
#include <cstdint>

namespace af {

inline constexpr int paletteSize = 16;

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

constexpr std::array<Rgb, paletteSize> vgaPalette() {
    return {{
        {0x00, 0x00, 0x00},  //  0 black
        {0x00, 0x00, 0xAA},  //  1 blue
        {0x00, 0xAA, 0x00},  //  2 green
        {0x00, 0xAA, 0xAA},  //  3 cyan
        {0xAA, 0x00, 0x00},  //  4 red
        {0xAA, 0x00, 0xAA},  //  5 magenta
        {0xAA, 0x55, 0x00},  //  6 brown
        {0xAA, 0xAA, 0xAA},  //  7 light grey
        {0x55, 0x55, 0x55},  //  8 dark grey
        {0x55, 0x55, 0xFF},  //  9 light blue
        {0x55, 0xFF, 0x55},  // 10 light green
        {0x55, 0xFF, 0xFF},  // 11 light cyan
        {0xFF, 0x55, 0x55},  // 12 light red
        {0xFF, 0x55, 0xFF},  // 13 light magenta
        {0xFF, 0xFF, 0x55},  // 14 yellow
        {0xFF, 0xFF, 0xFF},  // 15 white
    }};
}

}  // namespace af
