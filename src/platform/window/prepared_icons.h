#pragma once
// The window's icons as the window manager takes them, 0xAARRGGBB a pixel,
// drawn when the program is built (tools/window_icons.cpp --table): a start
// draws none of them, which would take a whole screen model for each.

#include <cstdint>
#include <span>

namespace af {

struct PreparedIcon {
    int size = 0;
    // size x size pixels, row by row.
    std::span<const std::uint32_t> pixels;
};

// One for each of windowIconSizes, in its order.
std::span<const PreparedIcon> preparedIcons();

}  // namespace af
