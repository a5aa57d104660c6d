#pragma once
// The art of the screens shown before, kept so that coming back to one (a
// help page paged back to, the editor after the help) costs a look-up
// instead of working out every cell again. A screen is known by a hash of
// every cell's pixels and text, kept up to date cell by cell as the cells
// change, so a key's frame pays for its changed cells alone.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/screen/screen_model.h"
#include "platform/terminal/screen_art.h"

namespace af {

// Screens left behind whose art is kept: the help's pages and the editor
// fit; each costs under half a megabyte.
inline constexpr std::size_t maxKeptScreens = 6;

// The art of a screen worked out ahead, when the program was built (the
// editor's first screen, the help's first page: a run always shows them the
// same), known by the screen's hash as a kept one is.
struct PreparedScreen {
    std::uint64_t hash = 0;
    std::span<const CellArt, cellCount> art;
};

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
    std::span<const PreparedScreen> prepared;
    bool begun = false;  // a screen was seen
    // Room for the art of the next new screen, made in the wait for a key
    // (makeSpareRoom): a new screen's key then neither maps nor clears the
    // room's memory for its frame.
    std::unique_ptr<ScreenArt> spare;
};

// The current art was taken from a prepared screen: right, but with nothing
// worked out behind it, so the next change works out the whole screen,
// unless fillPreparedArt did before.
inline bool artOnly(const ScreenArtCache& cache) {
    return cache.begun && !cache.current->filled;
}

// Brings the cache's current art up to date with `screen`, as
// updateScreenArt does (`changed` as there), taking the kept art of the
// same screen when a change is big enough to be a screen of its own. The
// cells whose art may differ from the art current before the call.
CellSet updateCachedArt(ScreenArtCache& cache, const ScreenModel& screen, const CellSet& changed);

// Works out what lies behind art taken from a prepared screen (artOnly),
// from `screen`, the screen it was taken for, so that the next change costs
// what it would have; the art stays as it is.
void fillPreparedArt(ScreenArtCache& cache, const ScreenModel& screen);

// There is no spare room and a new screen would take one: fewer screens
// are kept than fit (after that the one left longest ago gives its room).
inline bool spareRoomWanted(const ScreenArtCache& cache) {
    return !cache.spare && cache.kept.size() < maxKeptScreens;
}

// Makes the spare room where it is wanted; a key's frame works without it
// too.
void makeSpareRoom(ScreenArtCache& cache);

}  // namespace af
