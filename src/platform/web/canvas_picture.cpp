/*
 * Turns a set of changed text cells into pixel rectangles, and paints such a rectangle from the
 * screen's palette indices into an RGBA buffer of the whole canvas.
 */
#include "platform/web/canvas_picture.h"

#include <array>
#include <cassert>
#include <utility>

#include "platform/screen/vga_palette.h"

namespace af {

std::vector<PixelBox> changedBoxes(const CellSet& dirty) {
    // Each row's leftmost and rightmost changed column, 0 for none.
    std::array<std::pair<int, int>, screenRows + 1> extent{};
    forEachCell(dirty, [&](int row, int column) {
        // Needs a row's cells in ascending column order, since the latest one visited becomes
        // last.
        auto& [first, last] = extent[static_cast<std::size_t>(row)];
        if (first == 0) first = column;
        last = column;
    });
    std::vector<PixelBox> boxes;
    for (int row = 1; row <= screenRows; ++row) {
        const auto [first, last] = extent[static_cast<std::size_t>(row)];
        if (first == 0) continue;
        // Unchanged cells between the two ends are included: columns 3 and 6 of row 2 give x 16, y
        // 16, width 32, height 16.
        const PixelBox box{(first - 1) * 8, (row - 1) * 16, (last - first + 1) * 8, 16};
        // Rows go top down, so a box of equal x and width ending where this one starts just grows
        // taller.
        PixelBox* above = boxes.empty() ? nullptr : &boxes.back();
        if (above && above->x == box.x && above->width == box.width &&
            above->y + above->height == box.y)
            above->height += box.height;
        else
            boxes.push_back(box);
    }
    return boxes;
}

void paintRgba(const ScreenModel& screen, const PixelBox& box, std::span<std::uint8_t> rgba) {
    assert(rgba.size() == canvasBytes);
    static constexpr std::array<Rgb, paletteSize> palette = vgaPalette();
    for (int y = box.y; y < box.y + box.height; ++y) {
        const std::size_t line = static_cast<std::size_t>(y) * screenWidth;
        for (int x = box.x; x < box.x + box.width; ++x) {
            const Rgb c = palette[screen.pixels[line + static_cast<std::size_t>(x)] & 15];
            // Offsets count from the canvas's corner, not the box's; bytes outside the box stay as
            // they were.
            std::uint8_t* out = &rgba[(line + static_cast<std::size_t>(x)) * 4];
            out[0] = c.r;
            out[1] = c.g;
            out[2] = c.b;
            out[3] = 255;
        }
    }
}

}  // namespace af
