#pragma once
// One 8x16 cell of the graphics screen as one terminal character in one
// colour, derived from the framebuffer by general rules so that any drawing
// reads on a terminal. Pure: a cell's art is a function of the pixels and
// text around it, so the rules can be tested on small pixel patterns. The
// art of a whole screen, kept from present to present, is screen_art.h's.
//
// The rules, in order:
//   - a cell holding text (ScreenModel::cells) shows that character in its
//     colour, whatever was drawn across it later; text in colour 0 is blank;
//   - a small isolated blob (at most 12x12 pixels, at least half filled) is
//     drawn once, in the cell holding its centre: "■" if it is a full
//     rectangle, "●" otherwise;
//   - lines become box-drawing characters by the cell edges they cross.
//     A bundle of parallel lines (a bevelled frame's outlines) is one line,
//     double when it has two or more, and belongs to the one cell row (or
//     column) holding its middle, so a frame that straddles two cells is not
//     drawn twice; a corner that pokes a pixel or two into a neighbour does
//     not draw there either;
//   - a line inside the cell that crosses none of its edges is ─ or │, or
//     ▔ ▁ ▏ ▕ when it runs along an edge;
//   - filled areas are █ or the half and eighth blocks that match them best,
//     ░ when nothing matches;
//   - everything else is blank.
// Line cells take the brightest colour among the strong ones of the lines
// they show (a bevel reads in its outer white), other cells the colour with
// the most pixels.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/screen/screen_model.h"

namespace af {

struct CellArt {
    char32_t character = U' ';
    std::uint8_t colour = 0;  // VGA colour number
    friend bool operator==(const CellArt&, const CellArt&) = default;
};

// A cell's art depends on the pixels and text of the cells within this many
// columns and rows of it, and on nothing else: a change to one cell can
// change the art of those around it.
inline constexpr int artReachColumns = 4;
inline constexpr int artReachRows = 2;

// The sizes the rules go by that decide how far they look. A blob is at
// most maxBlobSide pixels a side; the lines of a bundle lie at most
// bundleGap dark pixels apart; a line that reaches overhangLimit pixels into
// a cell is no corner's overhang.
inline constexpr int maxBlobSide = 12;
inline constexpr int bundleGap = 1;
inline constexpr int overhangLimit = 10;

// How far beyond a cell's own pixels its rules read what is drawn: a blob
// with a pixel in the cell reaches blobReach out, an overhang's walk
// overhangLimit and the bundle it meets one pixel more.
inline constexpr int blobReach = maxBlobSide - 1;
inline constexpr int overhangReach = overhangLimit + 1;
// Lit pixels take part in one blob (8-connected), run or bundle only when
// they lie at most this far apart, in both directions.
inline constexpr int joinReach = bundleGap + 1;

// Rows 1-30, columns 1-80.
CellArt cellArt(const ScreenModel& screen, int row, int column);

// What a cell gives the art of the cells within reach of it: whether it
// holds text, and its pixels less the text's own glyph (what was drawn
// across the text after it). A cell's art depends on its own text and on the
// traces of the cells within reach, and on nothing else; so a change that
// leaves a cell's trace as it was (a caption written in another colour)
// changes the art of no cell but its own.
struct CellTrace {
    bool text = false;
    std::array<std::uint8_t, 128> pixels{};  // row by row, 8 a row
    friend bool operator==(const CellTrace&, const CellTrace&) = default;
};
CellTrace cellTrace(const ScreenModel& screen, int row, int column);

// A small isolated blob of the screen (see the rules above): its box and
// pixels, and the art of the cell holding its centre.
struct ArtBlob {
    int left = 0;  // screen pixels, both ends included
    int top = 0;
    int right = 0;
    int bottom = 0;
    int first = 0;  // y * screenWidth + x of its first pixel, row by row
    CellArt art;
    std::array<std::uint16_t, maxBlobSide> rows{};  // top row first, bit x - left
};
static_assert(maxBlobSide <= 16);

// The same rules for whoever keeps the screen's traces as a bitmap of their
// lit pixels (trace_bitmap.h) and the screen's blobs found beforehand: the
// art of a cell from them is cellArt's.
CellArt cellArtOfTraces(const ScreenModel& screen, const std::vector<std::uint8_t>& lit,
                        const std::vector<ArtBlob>& blobs, int row, int column);

// The search for the blobs of a whole screen in a bitmap of its traces'
// lit pixels. Each pixel a search looks at is marked in `marks` (a bitmap
// of the same shape, clear at first), so that no search starts from a
// pixel an earlier one has seen; the marks stay until clearBlobMarks.
struct BlobSearch {
    const ScreenModel& screen;
    const std::vector<std::uint8_t>& lit;
    std::vector<std::uint8_t>& marks;
    int top = screenHeight;  // the box of what was marked
    int bottom = -1;
    int left = screenWidth;
    int right = -1;
};
// Adds the blobs found from every lit, unmarked pixel of the box (screen
// pixels, ends included) to `found`.
void searchBlobs(BlobSearch& search, int left, int top, int right, int bottom,
                 std::vector<ArtBlob>& found);
void clearBlobMarks(BlobSearch& search);

// The Unicode character a terminal shows for a code page 866 byte: the PC's
// symbols for the control bytes, so nothing written is a control character.
char32_t cp866Symbol(std::uint8_t byte);

}  // namespace af
