/*
 * Scales a rectangle of palette-indexed screen pixels, or one flat colour, into a raw pixel buffer
 * by nearest pixels. Both drawing functions first ask targetPart which target pixels the rectangle
 * covers, and return an empty rectangle without writing when there are none. They then walk those
 * rows, choosing a row routine by bytes per pixel, and return the area written in target pixels.
 * Sharing targetPart is what makes a fill cover exactly the pixels a drawing of the same source
 * would. No state is kept between calls.
 */
#include "platform/window/window_picture.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/screen/screen_model.h"

namespace af {
namespace {

// The first of the place's target pixels (counted from its edge, out of
// `placeSize`) whose nearest screen pixel is `pixel` (out of `screenSize`)
// or beyond.
long long firstTargetOf(int pixel, int placeSize, int screenSize) {
    // Division rounded up, the counterpart of the rounded-down division in drawPicture. With 640
    // screen pixels on a place of 960, pixel 1 gives 1599 / 640 = 2: target 1 still maps to 640 /
    // 960 = 0, target 2 to 1280 / 960 = 1.
    return (static_cast<long long>(pixel) * placeSize + screenSize - 1) / screenSize;
}

// One pixel value stored in the target's own byte order. A 3-byte pixel
// keeps SDL's order: its low byte first on a little-endian machine.
template <int Bytes>
void store(std::uint8_t* at, std::uint32_t value) {
    if constexpr (Bytes == 1) {
        *at = static_cast<std::uint8_t>(value);
    } else if constexpr (Bytes == 2) {
        const auto v = static_cast<std::uint16_t>(value);
        // Copied bytewise because a row's address need not be aligned for a 16-bit write.
        std::memcpy(at, &v, 2);
    } else if constexpr (Bytes == 4) {
        std::memcpy(at, &value, 4);
    } else {
        static_assert(Bytes == 3);
        constexpr bool little = std::endian::native == std::endian::little;
        // 0x112233 is stored as 33 22 11 on a little-endian machine and 11 22 33 on a big-endian
        // one; the middle byte is the same either way.
        at[0] = static_cast<std::uint8_t>(little ? value : value >> 16);
        at[1] = static_cast<std::uint8_t>(value >> 8);
        at[2] = static_cast<std::uint8_t>(little ? value >> 16 : value);
    }
}

// The columns are worked out once by drawPicture for all rows, so no division is done here per
// pixel.
template <int Bytes>
void drawRow(const std::uint8_t* line, const std::vector<int>& sourceColumns,
             const std::array<std::uint32_t, paletteSize>& colours, std::uint8_t* out) {
    for (const int column : sourceColumns) {
        store<Bytes>(out, colours[line[column] & 0x0F]);
        out += Bytes;
    }
}

// The target's pixels that show the source part (in screen pixels), cut to
// the target; none when no pixel does.
struct TargetPart {
    int left = 0, right = 0, top = 0, bottom = 0;
};

std::optional<TargetPart> targetPart(const PixelRect& source, const PixelRect& place,
                                     const PixelTarget& target) {
    const int x0 = std::max(source.x, 0);
    const int y0 = std::max(source.y, 0);
    // Added as long long, so a large x plus width cannot overflow before the clamp.
    const int x1 = static_cast<int>(
        std::clamp<long long>(static_cast<long long>(source.x) + source.width, 0, screenWidth));
    const int y1 = static_cast<int>(
        std::clamp<long long>(static_cast<long long>(source.y) + source.height, 0, screenHeight));
    // Past this check drawPicture can divide by the place's size, and the switches on
    // bytesPerPixel have a case for every value left.
    if (x0 >= x1 || y0 >= y1 || place.width <= 0 || place.height <= 0 || !target.pixels ||
        target.bytesPerPixel < 1 || target.bytesPerPixel > 4)
        return std::nullopt;
    const auto cut = [](long long value, int size) {
        return static_cast<int>(std::clamp<long long>(value, 0, size));
    };
    TargetPart part;
    // Left and right come from the same formula, so parts that adjoin on the screen adjoin in the
    // target, with no gap or overlap.
    part.left = cut(place.x + firstTargetOf(x0, place.width, screenWidth), target.width);
    part.right = cut(place.x + firstTargetOf(x1, place.width, screenWidth), target.width);
    part.top = cut(place.y + firstTargetOf(y0, place.height, screenHeight), target.height);
    part.bottom = cut(place.y + firstTargetOf(y1, place.height, screenHeight), target.height);
    // A shrunken place can skip screen pixels: at width 320, pixel 1 alone runs from 959 / 640 = 1
    // to 1279 / 640 = 1, which is nothing.
    if (part.left >= part.right || part.top >= part.bottom) return std::nullopt;
    return part;
}

template <int Bytes>
void fillRow(std::uint32_t value, int count, std::uint8_t* out) {
    for (int i = 0; i < count; ++i) {
        store<Bytes>(out, value);
        out += Bytes;
    }
}

}  // namespace

PixelRect fillPart(std::uint8_t colour, const PixelRect& source, const PixelRect& place,
                   PixelTarget& target) {
    const std::optional<TargetPart> part = targetPart(source, place, target);
    if (!part) return {};
    const std::uint32_t value = target.colours[colour & 0x0F];
    const int count = part->right - part->left;
    for (int y = part->top; y < part->bottom; ++y) {
        std::uint8_t* out = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch +
                            static_cast<std::ptrdiff_t>(part->left) * target.bytesPerPixel;
        switch (target.bytesPerPixel) {
            case 1:
                fillRow<1>(value, count, out);
                break;
            case 2:
                fillRow<2>(value, count, out);
                break;
            case 3:
                fillRow<3>(value, count, out);
                break;
            case 4:
                fillRow<4>(value, count, out);
                break;
        }
    }
    return {part->left, part->top, count, part->bottom - part->top};
}

PixelRect caretRect(int row, int column) {
    constexpr int cellWidth = screenWidth / screenColumns;
    constexpr int cellHeight = screenHeight / screenRows;
    constexpr int caretHeight = 2;
    // Rows count from 1, so row * cellHeight is the cell's bottom edge; in row 1 the caret takes
    // lines cellHeight - 2 and cellHeight - 1.
    return {(column - 1) * cellWidth, row * cellHeight - caretHeight, cellWidth, caretHeight};
}

PixelRect drawPicture(const std::uint8_t* picture, const PixelRect& source, const PixelRect& place,
                      PixelTarget& target) {
    const std::optional<TargetPart> part = targetPart(source, place, target);
    if (!part) return {};
    const int left = part->left;
    const int right = part->right;
    const int top = part->top;
    const int bottom = part->bottom;

    std::vector<int> sourceColumns(static_cast<std::size_t>(right - left));
    // x - place.x is never negative here, even when the place starts left of the target, since
    // targetPart only cuts inwards.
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
            std::memcpy(out, drawn, rowBytes);
            continue;
        }
        const std::uint8_t* from = picture + static_cast<std::size_t>(line) * screenWidth;
        switch (target.bytesPerPixel) {
            case 1:
                drawRow<1>(from, sourceColumns, target.colours, out);
                break;
            case 2:
                drawRow<2>(from, sourceColumns, target.colours, out);
                break;
            case 3:
                drawRow<3>(from, sourceColumns, target.colours, out);
                break;
            case 4:
                drawRow<4>(from, sourceColumns, target.colours, out);
                break;
        }
        drawn = out;
        drawnLine = line;
    }
    return {left, top, right - left, bottom - top};
}

}  // namespace af
