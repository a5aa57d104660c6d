#include "platform/terminal/screen_art_cache.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace af {
namespace {

constexpr int cellWidth = screenWidth / screenColumns;
constexpr int cellHeight = screenHeight / screenRows;
static_assert(cellWidth == 8);

// A change to at least this many cells is a new screen, worth looking up.
constexpr std::size_t newScreenCells = cellCount / 2;

constexpr std::uint64_t mix(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9u;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebu;
    x ^= x >> 31;
    return x;
}

// The cell's share of the screen's hash: its pixels, its text and where it
// is, so that equal cells in two places do not cancel out.
std::uint64_t cellHash(const ScreenModel& screen, std::size_t index) {
    const int row = static_cast<int>(index) / screenColumns;
    const int column = static_cast<int>(index) % screenColumns;
    const std::uint8_t* pixels = screen.pixels.data() +
                                 static_cast<std::size_t>(row * cellHeight * screenWidth) +
                                 static_cast<std::size_t>(column * cellWidth);
    std::uint64_t h = mix(index + 1);
    for (int y = 0; y < cellHeight; ++y) {
        std::uint64_t line = 0;
        std::memcpy(&line, pixels + static_cast<std::size_t>(y * screenWidth), sizeof line);
        h = mix(h ^ line);
    }
    const std::optional<TextCell>& text = screen.cells[index];
    const std::uint64_t textBits =
        text ? 0x10000u | std::uint64_t{text->character} << 8 | text->colour : 0;
    return mix(h ^ textBits);
}

std::size_t cellsIn(const CellSet& cells) {
    std::size_t n = 0;
    for (const std::uint64_t w : cells.words) n += static_cast<std::size_t>(std::popcount(w));
    return n;
}

// Takes the cells of `cells` into the cache's hash.
void rehash(ScreenArtCache& cache, const ScreenModel& screen, const CellSet& cells) {
    forEachCell(cells, [&](int row, int column) {
        const std::size_t i = cellIndex(row, column);
        const std::uint64_t h = cellHash(screen, i);
        cache.hash += h - cache.cellHashes[i];
        cache.cellHashes[i] = h;
    });
}

}  // namespace

CellSet updateCachedArt(ScreenArtCache& cache, const ScreenModel& screen, const CellSet& changed) {
    if (!cache.current->filled) {
        rehash(cache, screen, CellSet().set());
        return updateScreenArt(*cache.current, screen, changed);
    }
    if (cellsIn(changed) < newScreenCells) {
        rehash(cache, screen, changed);
        return updateScreenArt(*cache.current, screen, changed);
    }
    const std::uint64_t left = cache.hash;
    rehash(cache, screen, changed);
    auto& kept = cache.kept;
    const auto found = std::find_if(kept.begin(), kept.end(),
                                    [&](const KeptScreen& k) { return k.hash == cache.hash; });
    if (found != kept.end()) {
        // The screen left takes the found one's place, at the front.
        std::swap(found->art, cache.current);
        found->hash = left;
        std::rotate(kept.begin(), found, found + 1);
        return CellSet().set();
    }
    // Kept as it is, the screen left; the new one is worked out whole in the
    // art of the screen left longest ago, when there are enough kept.
    std::unique_ptr<ScreenArt> fresh;
    if (kept.size() == maxKeptScreens) {
        fresh = std::move(kept.back().art);
        kept.pop_back();
    } else {
        fresh = std::make_unique<ScreenArt>();
    }
    kept.insert(kept.begin(), KeptScreen{left, std::move(cache.current)});
    cache.current = std::move(fresh);
    return updateScreenArt(*cache.current, screen, CellSet().set());
}

}  // namespace af
