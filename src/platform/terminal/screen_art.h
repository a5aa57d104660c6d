#pragma once
// The art of every cell of a screen (cell_rules.h), kept from one present
// to the next so that a change works out again only the art it can have
// changed: around a cell whose trace changed, and there only where the
// pixels that changed, with all that lies within two pixels of them, come
// within sight of a cell's rules (a row marker moved beside a frame leaves
// the frame's art alone). Working out a cell's art allocates nothing.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/screen/screen_model.h"
#include "platform/terminal/cell_rules.h"

namespace af {

struct ScreenArt {
    std::array<CellArt, cellCount> art{};

    // What the art was worked out from, for updateScreenArt alone.
    bool filled = false;
    std::array<CellTrace, cellCount> traces{};
    std::vector<std::uint8_t> lit;        // the traces' lit pixels (trace_bitmap.h)
    std::vector<std::uint8_t> litBefore;  // those of the changed cells before
    std::vector<std::uint8_t> seen;       // marks of the searches
    std::vector<ArtBlob> blobs;           // all the screen's blobs
    std::vector<ArtBlob> blobsBefore;     // those the last change took away
    std::vector<int> changedPixels;
    std::vector<int> stack;
};

// The cells whose art a change to the cells of `changed` can have changed:
// those within artReachColumns and artReachRows of one of them.
CellSet withinReach(const CellSet& changed);

// Brings `art` up to date with `screen`, whose cells marked in `changed` may
// differ from the screen it last saw (on the first call the whole screen is
// worked out). The cells whose art was worked out again; the others' art
// is as it was.
CellSet updateScreenArt(ScreenArt& art, const ScreenModel& screen, const CellSet& changed);

}  // namespace af
