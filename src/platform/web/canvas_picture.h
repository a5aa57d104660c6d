#pragma once
// The screen as the browser's canvas takes it: RGBA bytes (ImageData's
// layout), put on the canvas a box at a time where cells changed. Apart from
// the page so that the exact pixels are tested without a browser.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/screen/screen_model.h"

namespace af {

inline constexpr std::size_t canvasBytes = std::size_t{screenWidth} * screenHeight * 4;

// A box of screen pixels.
struct PixelBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

// One box per row of cells with a change, from its leftmost to its rightmost
// changed cell, consecutive rows of the same extent joined: a typed character
// is one cell, a new screen one box.
std::vector<PixelBox> changedBoxes(const CellSet& dirty);

// The box's pixels of `screen` into `rgba` (canvasBytes long) in the
// palette's colours, fully opaque.
void paintRgba(const ScreenModel& screen, const PixelBox& box, std::span<std::uint8_t> rgba);

}  // namespace af
