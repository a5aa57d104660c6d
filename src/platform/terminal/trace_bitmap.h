#pragma once
// The lit pixels of a screen's cell traces (cell_rules.h), a bit each, kept
// cell by cell: the 16 rows of a cell are 16 bytes together (bit x % 8 of a
// row's byte is pixel x), so that what a change or a cell's surroundings
// read lies in few cache lines. A margin of the art's reach all round is
// never lit, so that the cells around one near the screen's edge read as
// they are.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/screen/screen_model.h"
#include "platform/terminal/cell_rules.h"

namespace af {

inline constexpr int bitmapMarginColumns = artReachColumns;
inline constexpr int bitmapMarginRows = artReachRows;
inline constexpr int bitmapColumns = screenColumns + 2 * bitmapMarginColumns;
inline constexpr int bitmapCellRows = screenRows + 2 * bitmapMarginRows;
inline constexpr int bitmapCellHeight = screenHeight / screenRows;
inline constexpr std::size_t bitmapSize =
    static_cast<std::size_t>(bitmapColumns) * bitmapCellRows * bitmapCellHeight;
static_assert(screenWidth / screenColumns == 8 && bitmapCellHeight == 16);

// The first byte of a cell's rows; rows and columns 1-based, the margin
// beyond.
inline std::size_t bitmapCell(int row, int column) {
    return static_cast<std::size_t>(
        ((row - 1 + bitmapMarginRows) * bitmapColumns + column - 1 + bitmapMarginColumns) *
        bitmapCellHeight);
}
inline std::size_t bitmapByte(int x, int y) {
    return bitmapCell((y >> 4) + 1, (x >> 3) + 1) + static_cast<std::size_t>(y & 15);
}
inline bool bitmapTest(const std::vector<std::uint8_t>& bits, int x, int y) {
    return (bits[bitmapByte(x, y)] >> (x & 7) & 1) != 0;
}
inline void bitmapSet(std::vector<std::uint8_t>& bits, int x, int y) {
    bits[bitmapByte(x, y)] |= static_cast<std::uint8_t>(1 << (x & 7));
}

}  // namespace af
