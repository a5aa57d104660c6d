#pragma once
// Where the 640x480 picture goes in the window, and which parts of it need
// uploading after a change. Pure arithmetic, apart from SDL so that it can be
// tested without a window.

#include <vector>

#include "platform/screen/screen_model.h"

namespace af {

// Largest whole scale at which the window, with room for a title bar and a
// border, fits a desktop of that usable size; at least 1.
int windowScale(int usableWidth, int usableHeight);

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The picture centred in an output of that size at the largest whole scale
// that fits, the rest left as black border. An output smaller than 640x480
// gets the picture shrunk to fit, keeping its shape: all of it stays in view.
PixelRect letterbox(int outputWidth, int outputHeight);

// Runs of consecutive text rows (1-30) with a changed cell, each with the
// columns from its leftmost to its rightmost changed cell: one rectangle of
// pixels to upload.
struct CellBlock {
    int firstRow = 1;
    int rowCount = 0;
    int firstColumn = 1;
    int columnCount = 0;
    friend bool operator==(const CellBlock&, const CellBlock&) = default;
};
std::vector<CellBlock> changedBlocks(const CellSet& dirty);

}  // namespace af
