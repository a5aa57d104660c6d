#include "platform/terminal/screen_art_cache.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace af {
namespace {

constexpr int cellWidth = screenWidth / screenColumns;
constexpr int cellHeight = screenHeight / screenRows;
static_assert(cellWidth == 8);

// A change to at least this many cells is a new screen, worth looking up
// (a help page puts some 240; a key in the editor changes a few).
constexpr std::size_t newScreenCells = 64;

constexpr std::uint64_t mix(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9u;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebu;
    x ^= x >> 31;
    return x;
}

// A line of a cell's pixels stirred by its own key, one to one: the lines
// of a cell are stirred independently of each other, so that they overlap
// in the processor.
constexpr std::uint64_t stir(std::uint64_t line, std::uint64_t key) {
    std::uint64_t x = (line ^ key) * 0x9fb21c651e98df25u;
    return x ^ x >> 29;
}

constexpr std::array<std::uint64_t, 16> lineKeys = {
    0xa0761d6478bd642fu, 0xe7037ed1a0b428dbu, 0x8ebc6af09c88c6e3u, 0x589965cc75374cc3u,
    0x1d8e4e27c47d124fu, 0x9e3779b97f4a7c15u, 0xc2b2ae3d27d4eb4fu, 0x165667b19e3779f9u,
    0xd6e8feb86659fd93u, 0xff51afd7ed558ccdu, 0xc4ceb9fe1a85ec53u, 0x87c37b91114253d5u,
    0x4cf5ad432745937fu, 0x52dce729da3ed7b5u, 0x38495ab5c9e1d2f7u, 0xb492b66fbe98f273u};
static_assert(lineKeys.size() == cellHeight);

// The cell's share of the screen's hash: its pixels, its text and where it
// is, so that equal cells in two places do not cancel out.
std::uint64_t cellHash(const ScreenModel& screen, std::size_t index) {
    const int row = static_cast<int>(index) / screenColumns;
    const int column = static_cast<int>(index) % screenColumns;
    const std::uint8_t* pixels = screen.pixels.data() +
                                 static_cast<std::size_t>(row * cellHeight * screenWidth) +
                                 static_cast<std::size_t>(column * cellWidth);
    std::array<std::uint64_t, cellHeight> lines{};
    for (int y = 0; y < cellHeight; ++y)
        std::memcpy(&lines[static_cast<std::size_t>(y)],
                    pixels + static_cast<std::size_t>(y * screenWidth), sizeof(std::uint64_t));
    std::uint64_t h = 0;
    for (std::size_t y = 0; y < cellHeight; ++y) h += stir(lines[y], lineKeys[y]);
    const std::optional<TextCell>& text = screen.cells[index];
    const std::uint64_t textBits =
        text ? 0x10000u | std::uint64_t{text->character} << 8 | text->colour : 0;
    return mix(h ^ mix(index << 17 ^ textBits));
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

const PreparedScreen* preparedScreen(const ScreenArtCache& cache, std::uint64_t hash) {
    const auto found = std::find_if(cache.prepared.begin(), cache.prepared.end(),
                                    [&](const PreparedScreen& p) { return p.hash == hash; });
    return found == cache.prepared.end() ? nullptr : &*found;
}

// The spare room if there is one, else a new one. What a room held before
// is left to be overwritten: art copied in whole, or worked out whole (its
// `filled` says whether there is anything behind the art).
std::unique_ptr<ScreenArt> takeRoom(ScreenArtCache& cache) {
    if (cache.spare) return std::move(cache.spare);
    return std::make_unique<ScreenArt>();
}

// Art taken from the prepared screen of `hash`, with nothing behind it.
std::unique_ptr<ScreenArt> preparedArt(ScreenArtCache& cache, std::uint64_t hash) {
    const PreparedScreen* prepared = preparedScreen(cache, hash);
    if (!prepared) return nullptr;
    std::unique_ptr<ScreenArt> art = takeRoom(cache);
    std::copy(prepared->art.begin(), prepared->art.end(), art->art.begin());
    art->filled = false;
    return art;
}

// The kept screen left longest ago is forgotten; its room becomes the spare.
void forgetOldestKept(ScreenArtCache& cache) {
    if (!cache.spare) cache.spare = std::move(cache.kept.back().art);
    cache.kept.pop_back();
}

}  // namespace

CellSet updateCachedArt(ScreenArtCache& cache, const ScreenModel& screen, const CellSet& changed) {
    if (!cache.begun) {
        cache.begun = true;
        rehash(cache, screen, CellSet().set());
        if (const PreparedScreen* prepared = preparedScreen(cache, cache.hash)) {
            std::copy(prepared->art.begin(), prepared->art.end(), cache.current->art.begin());
            return CellSet().set();
        }
        return updateScreenArt(*cache.current, screen, CellSet().set());
    }
    // Art with nothing behind it is worked out whole here.
    if (changed.count() < newScreenCells) {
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
        // Both arts are whole screens' own: away from the changes they agree.
        return withinReach(changed);
    }
    // The screen left is kept, the one left longest ago forgotten when there
    // are enough (its room is the next one taken); the new screen's art is
    // taken from the prepared ones, or worked out from a copy of the screen
    // left's, as without the cache.
    if (kept.size() == maxKeptScreens) forgetOldestKept(cache);
    std::unique_ptr<ScreenArt> prepared = preparedArt(cache, cache.hash);
    const bool wasPrepared = prepared != nullptr;
    std::unique_ptr<ScreenArt> copy;
    if (prepared) {
        copy = std::exchange(cache.current, std::move(prepared));
    } else {
        copy = takeRoom(cache);
        *copy = *cache.current;
    }
    kept.insert(kept.begin(), KeptScreen{left, std::move(copy)});
    if (!wasPrepared) return updateScreenArt(*cache.current, screen, changed);
    return withinReach(changed);
}

void fillPreparedArt(ScreenArtCache& cache, const ScreenModel& screen) {
    if (artOnly(cache)) updateScreenArt(*cache.current, screen, CellSet().set());
}

void makeSpareRoom(ScreenArtCache& cache) {
    if (spareRoomWanted(cache)) cache.spare = std::make_unique<ScreenArt>();
}

}  // namespace af
