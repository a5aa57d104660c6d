/*
 * Paints a range of picture lines, one byte per pixel, into a target of 1 to 4 bytes per pixel,
 * scaled to a place by nearest neighbour. The range is clipped to the picture and the place to the
 * target, and the source column of each target column is worked out once. Each row is then
 * converted through the palette, or copied from the row before it when both show the same line.
 * The caller gets back the rectangle painted.
 */
#include "platform/window_picture.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "platform/screen_model.h"

namespace af {
namespace {

// The first target row (from the top of the place) whose nearest picture
// line is `line` or below.
int firstRowOf(int line, int placeHeight) {
    return static_cast<int>((static_cast<long long>(line) * placeHeight + screenHeight - 1) /
                            screenHeight);
}

// One pixel value stored in the target's own byte order. A 3-byte pixel
// keeps SDL's order: its low byte first on a little-endian machine.
template <int Bytes>
void store(std::uint8_t* at, std::uint32_t value) {
    if constexpr (Bytes == 1) {
        *at = static_cast<std::uint8_t>(value);
    } else if constexpr (Bytes == 2) {
        const auto v = static_cast<std::uint16_t>(value);
        std::memcpy(at, &v, 2);
    } else if constexpr (Bytes == 4) {
        std::memcpy(at, &value, 4);
    } else {
        static_assert(Bytes == 3);
        constexpr bool little = std::endian::native == std::endian::little;
        // 0x112233 is stored as 33 22 11 on a little-endian machine and as 11 22 33 on a
        // big-endian one.
        at[0] = static_cast<std::uint8_t>(little ? value : value >> 16);
        at[1] = static_cast<std::uint8_t>(value >> 8);
        at[2] = static_cast<std::uint8_t>(little ? value >> 16 : value);
    }
}

template <int Bytes>
void drawRow(const std::uint8_t* line, const std::vector<int>& sourceColumns,
             const std::array<std::uint32_t, paletteSize>& colours, std::uint8_t* out) {
    for (const int column : sourceColumns) {
        // The mask keeps the colour index in 0 to 15 whatever the byte's upper bits hold.
        store<Bytes>(out, colours[line[column] & 0x0F]);
        out += Bytes;
    }
}

}  // namespace

PixelRect drawPictureLines(const std::uint8_t* picture, int firstLine, int endLine,
                           const PixelRect& place, PixelTarget& target) {
    firstLine = std::max(firstLine, 0);
    endLine = std::min(endLine, screenHeight);
    if (firstLine >= endLine || place.width <= 0 || place.height <= 0 || !target.pixels ||
        target.bytesPerPixel < 1 || target.bytesPerPixel > 4)
        return {};
    // The target's columns and rows of the place that lie on the target.
    const int left = std::max(place.x, 0);
    const int right = static_cast<int>(
        std::min<long long>(static_cast<long long>(place.x) + place.width, target.width));
    const int top = std::max(place.y + firstRowOf(firstLine, place.height), 0);
    // `endLine` is exclusive, so its first row is where this range stops; calls with adjoining
    // line ranges meet without a gap or an overlap.
    const int bottom = static_cast<int>(std::min<long long>(
        static_cast<long long>(place.y) + firstRowOf(endLine, place.height), target.height));
    if (left >= right || top >= bottom) return {};

    std::vector<int> sourceColumns(static_cast<std::size_t>(right - left));
    for (int x = left; x < right; ++x)
        sourceColumns[static_cast<std::size_t>(x - left)] =
            static_cast<int>(static_cast<long long>(x - place.x) * screenWidth / place.width);
    const std::size_t rowBytes =
        sourceColumns.size() * static_cast<std::size_t>(target.bytesPerPixel);
    const std::uint8_t* drawn = nullptr;  // the row drawn last, for the rows of the same line
    int drawnLine = -1;
    for (int y = top; y < bottom; ++y) {
        const int line =
            static_cast<int>(static_cast<long long>(y - place.y) * screenHeight / place.height);
        std::uint8_t* out = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch +
                            static_cast<std::ptrdiff_t>(left) * target.bytesPerPixel;
        if (line == drawnLine) {
            // `drawn` points into the target itself, at the same columns, so the bytes are already
            // in its pixel format.
            std::memcpy(out, drawn, rowBytes);
            continue;
        }
        const std::uint8_t* source = picture + static_cast<std::size_t>(line) * screenWidth;
        switch (target.bytesPerPixel) {
            case 1:
                drawRow<1>(source, sourceColumns, target.colours, out);
                break;
            case 2:
                drawRow<2>(source, sourceColumns, target.colours, out);
                break;
            case 3:
                drawRow<3>(source, sourceColumns, target.colours, out);
                break;
            case 4:
                drawRow<4>(source, sourceColumns, target.colours, out);
                break;
        }
        drawn = out;
        drawnLine = line;
    }
    return {left, top, right - left, bottom - top};
}

}  // namespace af
