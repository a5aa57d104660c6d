/*
 * Works out the window's scale, the picture's place in the output and the blocks of cells to
 * upload. The functions keep no state and use whole-number arithmetic throughout.
 */
#include "platform/window/window_layout.h"

#include <algorithm>

namespace af {
namespace {

// A title bar and frame as window managers draw them; the usable bounds of a
// desktop leave out its panels but not these.
constexpr int frameWidth = 16;
constexpr int frameHeight = 48;

}  // namespace

int windowScale(int usableWidth, int usableHeight) {
    // A usable 1366x768 leaves 1350x720 inside the frame: 2 fits across but only 1 down, so the
    // scale is 1.
    const int scale = std::min((usableWidth - frameWidth) / screenWidth,
                               (usableHeight - frameHeight) / screenHeight);
    return std::max(scale, 1);
}

PixelRect letterbox(int outputWidth, int outputHeight) {
    // A side of zero or less gives an empty rectangle.
    if (outputWidth <= 0 || outputHeight <= 0) return {};
    const int scale = std::min(outputWidth / screenWidth, outputHeight / screenHeight);
    int width = screenWidth * scale;
    int height = screenHeight * scale;
    if (scale == 0) {
        // In 64 bits: only one side is short, the other may be of any size.
        if (static_cast<long long>(outputWidth) * screenHeight <=
            static_cast<long long>(outputHeight) * screenWidth) {
            width = outputWidth;
            height =
                static_cast<int>(static_cast<long long>(outputWidth) * screenHeight / screenWidth);
        } else {
            height = outputHeight;
            width =
                static_cast<int>(static_cast<long long>(outputHeight) * screenWidth / screenHeight);
        }
    }
    // 1920x1080 gives scale 2 and 1280x960 at (320, 60); 320x480 gives scale 0 and is shrunk to
    // 320x240 at (0, 120).
    return {(outputWidth - width) / 2, (outputHeight - height) / 2, width, height};
}

std::vector<CellBlock> changedBlocks(const CellSet& dirty) {
    std::vector<CellBlock> blocks;
    for (int row = 1; row <= screenRows; ++row) {
        // Columns count from 1, so 0 means no changed cell yet.
        int first = 0;
        int last = 0;
        for (int column = 1; column <= screenColumns; ++column) {
            if (!dirty.test(cellIndex(row, column))) continue;
            if (first == 0) first = column;
            last = column;
        }
        if (first == 0) continue;
        if (!blocks.empty() && blocks.back().firstRow + blocks.back().rowCount == row) {
            CellBlock& block = blocks.back();
            // The end, one past the last column, is taken before firstColumn moves. Columns 5-7
            // joined by 2-4 in the next row give end 8, first 2 and count 6.
            const int end = std::max(block.firstColumn + block.columnCount, last + 1);
            block.firstColumn = std::min(block.firstColumn, first);
            block.columnCount = end - block.firstColumn;
            ++block.rowCount;
        } else {
            blocks.push_back({row, 1, first, last - first + 1});
        }
    }
    return blocks;
}

}  // namespace af
