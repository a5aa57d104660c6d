#pragma once
// One 8x16 cell of the graphics screen as one terminal character in one
// colour, derived from the framebuffer by general rules so that any drawing
// reads on a terminal. Pure, apart from the presenter, so the rules can be
// tested on small pixel patterns.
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
    std::array<std::uint16_t, 12> rows{};  // top row first, bit x - left
};

// The art of every cell of a screen, kept from one present to the next so
// that a change works out again only the art it can have changed: around a
// cell whose trace changed, and there only where the pixels that changed,
// with all that lies within two pixels of them, come within sight of a
// cell's rules (a row marker moved beside a frame leaves the frame's art
// alone). Working out a cell's art allocates nothing.
struct ScreenArt {
    std::array<CellArt, cellCount> art{};

    // What the art was worked out from, for updateScreenArt alone.
    bool filled = false;
    std::array<CellTrace, cellCount> traces{};
    std::vector<std::uint8_t> lit;        // the traces' lit pixels, a bit each
    std::vector<std::uint8_t> litBefore;  // those of the changed cells before
    std::vector<std::uint8_t> seen;       // marks of the searches
    std::vector<ArtBlob> blobs;           // all the screen's blobs
    std::vector<ArtBlob> blobsBefore;     // those the last change took away
    std::vector<int> changedPixels;
    std::vector<int> stack;
};

// Brings `art` up to date with `screen`, whose cells marked in `changed` may
// differ from the screen it last saw (on the first call the whole screen is
// worked out). The cells whose art was worked out again; the others' art
// is as it was.
CellSet updateScreenArt(ScreenArt& art, const ScreenModel& screen, const CellSet& changed);

// The Unicode character a terminal shows for a code page 866 byte: the PC's
// symbols for the control bytes, so nothing written is a control character.
char32_t cp866Symbol(std::uint8_t byte);

}  // namespace af
