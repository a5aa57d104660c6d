#pragma once
// The art of the screens shown before, kept so that coming back to one (a
// help page paged back to, the editor after the help) costs a look-up
// instead of working out every cell again. A screen is known by a hash of
// every cell's pixels and text, kept up to date cell by cell as the cells
// change, so a key's frame pays for its changed cells alone.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/screen/screen_model.h"
#include "platform/terminal/screen_art.h"

namespace af {

// Screens left behind whose art is kept: the help's pages and the editor
// fit; each costs under half a megabyte.
inline constexpr std::size_t maxKeptScreens = 6;

struct KeptScreen {
    std::uint64_t hash = 0;
    std::unique_ptr<ScreenArt> art;
};

struct ScreenArtCache {
    std::unique_ptr<ScreenArt> current = std::make_unique<ScreenArt>();
    // Each cell's share of the screen's hash; the hash is their sum.
    std::array<std::uint64_t, cellCount> cellHashes{};
    std::uint64_t hash = 0;        // of the screen `current` was worked out for
    std::vector<KeptScreen> kept;  // the most recently left first
};

// Brings the cache's current art up to date with `screen`, as
// updateScreenArt does (`changed` as there), taking the kept art of the
// same screen when a change is big enough to be a screen of its own. The
// cells whose art may differ from the art current before the call.
CellSet updateCachedArt(ScreenArtCache& cache, const ScreenModel& screen, const CellSet& changed);

}  // namespace af
