#include "platform/terminal/screen_art.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <optional>

#include "platform/terminal/trace_bitmap.h"

namespace af {
namespace {

constexpr int cellWidth = screenWidth / screenColumns;
constexpr int cellHeight = screenHeight / screenRows;
constexpr int cellPixels = cellWidth * cellHeight;

// How far from a cell its rules may see a change, beyond its own pixels,
// and how near lit pixels must lie to take part in one of their runs,
// bundles or blobs. A change whose pixels, and everything lit within
// joinDistance of them (and of that, and so on), lie at least ruleSight
// away leaves the cell's art as it was. A rule that looks further must
// widen these, or the art kept would miss what a change does to it.
constexpr int ruleSight = 12;
constexpr int joinDistance = 2;
static_assert(ruleSight > blobReach && ruleSight > overhangReach);
static_assert(joinDistance >= joinReach);

// Beyond these a change is not followed pixel by pixel: every cell within
// reach of it is worked out again.
constexpr std::size_t maxChangedPixels = 4096;
constexpr std::size_t maxJoinedPixels = 4096;
constexpr std::size_t maxBoxes = 64;

struct Point {
    int x = 0;
    int y = 0;
};

Point pixelAt(int index) {
    return {index % screenWidth, index / screenWidth};
}

// `cells` moved `by` places along the cells' order (cellIndex), towards the
// later cells where `by` is positive; what moves past either end is gone.
CellSet movedBy(const CellSet& cells, int by) {
    constexpr std::size_t bits = CellSet::wordBits;
    constexpr std::size_t words = CellSet::wordCount;
    const auto places = static_cast<std::size_t>(by < 0 ? -by : by);
    const std::size_t whole = places / bits;
    const std::size_t part = places % bits;
    const auto& from = cells.words;
    CellSet moved;
    if (by > 0) {
        for (std::size_t w = whole; w < words; ++w) {
            std::uint64_t word = from[w - whole] << part;
            if (part != 0 && w > whole) word |= from[w - whole - 1] >> (bits - part);
            moved.words[w] = word;
        }
    } else {
        for (std::size_t w = 0; w + whole < words; ++w) {
            std::uint64_t word = from[w + whole] >> part;
            if (part != 0 && w + whole + 1 < words) word |= from[w + whole + 1] << (bits - part);
            moved.words[w] = word;
        }
    }
    // The bits past the last cell stay 0.
    moved.words.back() &= ~std::uint64_t{0} >> (words * bits - cellCount);
    return moved;
}

// For each distance d up to the reach across: the cells of every row more
// than d columns from its left end, and those more than d from its right
// end (where a row's cells moved d places along the order stay on it).
struct ColumnsAway {
    std::array<CellSet, artReachColumns + 1> fromLeft{};
    std::array<CellSet, artReachColumns + 1> fromRight{};
};
constexpr ColumnsAway columnsAway = [] {
    ColumnsAway away;
    for (int d = 0; d <= artReachColumns; ++d)
        for (int row = 1; row <= screenRows; ++row)
            for (int column = 1; column <= screenColumns; ++column) {
                const std::size_t i = cellIndex(row, column);
                const std::uint64_t bit = std::uint64_t{1} << (i % CellSet::wordBits);
                if (column > d)
                    away.fromLeft[static_cast<std::size_t>(d)].words[i / CellSet::wordBits] |= bit;
                if (column <= screenColumns - d)
                    away.fromRight[static_cast<std::size_t>(d)].words[i / CellSet::wordBits] |= bit;
            }
    return away;
}();

// Below this many changed cells, the cells within reach are gathered one
// by one: fewer steps than the word at a time takes.
constexpr std::size_t fewCells = 32;

}  // namespace

CellSet withinReach(const CellSet& changed) {
    if (changed.all()) return changed;
    // A key's few cells one by one; a new screen's many a word at a time,
    // which costs the same for any number of them.
    if (changed.count() < fewCells) {
        CellSet cells;
        forEachCell(changed, [&](int row, int column) {
            for (int r = std::max(1, row - artReachRows);
                 r <= std::min(screenRows, row + artReachRows); ++r)
                for (int c = std::max(1, column - artReachColumns);
                     c <= std::min(screenColumns, column + artReachColumns); ++c)
                    cells.set(cellIndex(r, c));
        });
        return cells;
    }
    // Each row's cells widened across by the reach, then the rows so
    // widened down and up by it: whole words at a time.
    CellSet across = changed;
    for (int d = 1; d <= artReachColumns; ++d) {
        CellSet right = movedBy(changed, d);
        right &= columnsAway.fromLeft[static_cast<std::size_t>(d)];
        CellSet left = movedBy(changed, -d);
        left &= columnsAway.fromRight[static_cast<std::size_t>(d)];
        across |= right;
        across |= left;
    }
    CellSet cells = across;
    for (int d = 1; d <= artReachRows; ++d) {
        cells |= movedBy(across, d * screenColumns);
        cells |= movedBy(across, -d * screenColumns);
    }
    return cells;
}

namespace {

void storeTrace(ScreenArt& kept, int row, int column, const CellTrace& trace) {
    kept.traces[cellIndex(row, column)] = trace;
    std::uint8_t* cell = kept.lit.data() + bitmapCell(row, column);
    for (int dy = 0; dy < cellHeight; ++dy) {
        std::uint8_t bits = 0;
        for (int dx = 0; dx < cellWidth; ++dx)
            if (trace.pixels[static_cast<std::size_t>(dy * cellWidth + dx)] != 0)
                bits |= static_cast<std::uint8_t>(1 << dx);
        cell[dy] = bits;
    }
}

void searchBlobsIn(ScreenArt& kept, BlobSearch& search, Point low, Point high) {
    searchBlobs(search, low.x, low.y, high.x, high.y, kept.blobs);
}

CellSet fillScreenArt(ScreenArt& kept, const ScreenModel& screen) {
    kept.lit.assign(bitmapSize, 0);
    kept.litBefore.assign(bitmapSize, 0);
    kept.seen.assign(bitmapSize, 0);
    kept.blobs.clear();
    kept.blobs.reserve(256);
    kept.changedPixels.reserve(maxChangedPixels);
    kept.stack.reserve(maxJoinedPixels + 64);
    for (int row = 1; row <= screenRows; ++row)
        for (int column = 1; column <= screenColumns; ++column)
            storeTrace(kept, row, column, cellTrace(screen, row, column));
    BlobSearch search{screen, kept.lit, kept.seen};
    searchBlobsIn(kept, search, {0, 0}, {screenWidth - 1, screenHeight - 1});
    clearBlobMarks(search);
    for (int row = 1; row <= screenRows; ++row)
        for (int column = 1; column <= screenColumns; ++column)
            kept.art[cellIndex(row, column)] =
                cellArtOfTraces(screen, kept.lit, kept.blobs, row, column);
    kept.filled = true;
    return CellSet().set();
}

// Takes away the blobs with a pixel in a cell whose trace changed, or
// beside one, into blobsBefore.
void takeAwayBlobsNear(ScreenArt& kept, const CellSet& traceChanged) {
    kept.blobsBefore.clear();
    forEachCell(traceChanged, [&](int row, int column) {
        const Point low{(column - 1) * cellWidth - 1, (row - 1) * cellHeight - 1};
        const Point high{column * cellWidth, row * cellHeight};
        std::size_t left = 0;
        for (std::size_t i = 0; i < kept.blobs.size(); ++i) {
            const ArtBlob& blob = kept.blobs[i];
            const bool near = blob.right >= low.x && blob.left <= high.x && blob.bottom >= low.y &&
                              blob.top <= high.y;
            if (near)
                kept.blobsBefore.push_back(blob);
            else
                kept.blobs[left++] = blob;
        }
        kept.blobs.resize(left);
    });
}

// Searches again from the changed pixels, listed cell by cell: from the box
// of each cell's, and the pixels beside.
void searchAroundChangedPixels(ScreenArt& kept, BlobSearch& search) {
    std::optional<std::size_t> cell;
    Point low;
    Point high;
    const auto searchCell = [&] {
        if (cell) searchBlobsIn(kept, search, {low.x - 1, low.y - 1}, {high.x + 1, high.y + 1});
    };
    for (const int p : kept.changedPixels) {
        const Point at = pixelAt(p);
        const std::size_t in = cellIndex(at.y / cellHeight + 1, at.x / cellWidth + 1);
        if (cell != in) {
            searchCell();
            cell = in;
            low = high = at;
        }
        low = {std::min(low.x, at.x), std::min(low.y, at.y)};
        high = {std::max(high.x, at.x), std::max(high.y, at.y)};
    }
    searchCell();
}

// The screen's blobs again around the cells whose traces changed: a blob
// with a pixel that changed, or beside one, goes (and with it any whose box
// comes that near the cells), and the search runs again from the lit
// pixels that changed or lie beside one (from all of the cells' when they
// are too many to list) and from where the blobs that went began.
void updateBlobs(ScreenArt& kept, const ScreenModel& screen, const CellSet& traceChanged,
                 bool pixelsListed) {
    takeAwayBlobsNear(kept, traceChanged);
    BlobSearch search{screen, kept.lit, kept.seen};
    if (pixelsListed) {
        searchAroundChangedPixels(kept, search);
    } else {
        forEachCell(traceChanged, [&](int row, int column) {
            searchBlobsIn(kept, search, {(column - 1) * cellWidth - 1, (row - 1) * cellHeight - 1},
                          {column * cellWidth, row * cellHeight});
        });
    }
    for (const ArtBlob& blob : kept.blobsBefore) {
        const Point p = pixelAt(blob.first);
        searchBlobsIn(kept, search, p, p);
    }
    clearBlobMarks(search);
}

struct Box {
    Point low;
    Point high;
};

// Whether the art of a cell may see anything of the box.
bool inSight(const Box& box, int row, int column) {
    const int left = (column - 1) * cellWidth;
    const int top = (row - 1) * cellHeight;
    const int dx = std::max({0, box.low.x - (left + cellWidth - 1), left - box.high.x});
    const int dy = std::max({0, box.low.y - (top + cellHeight - 1), top - box.high.y});
    return std::max(dx, dy) < ruleSight;
}

// A group of what changed: the changed pixels with all lit pixels, before
// or after the change, that lie within joinDistance of them or of each
// other. Only what a group holds differs between the screens, and nothing
// else lit comes within joinDistance of it.
struct Group {
    Box box;
    // Before and after, the group holds one blob or nothing: then the art
    // of no cell changes but that of the cells holding the blobs' centres.
    bool blobs = false;
    std::array<std::optional<std::size_t>, 2> centres;  // the cells, before and after
};

struct Groups {
    std::array<Group, maxBoxes> items{};
    std::size_t count = 0;
    bool everywhere = false;  // too much to follow: in sight of every cell
};

// Whether the group's pixels that `lit` finds lit are just those of one of
// `blobs` (or none at all); the cell holding that blob's centre.
template <typename Lit>
std::optional<std::optional<std::size_t>> onlyBlob(const std::vector<int>& pixels, std::size_t from,
                                                   Lit lit, const std::vector<ArtBlob>& blobs) {
    const ArtBlob* blob = nullptr;
    int count = 0;
    for (std::size_t i = from; i < pixels.size(); ++i) {
        const int x = pixels[i] % screenWidth;
        const int y = pixels[i] / screenWidth;
        if (!lit(x, y)) continue;
        ++count;
        const auto holds = [&](const ArtBlob& b) {
            return x >= b.left && x <= b.right && y >= b.top && y <= b.bottom &&
                   (b.rows[static_cast<std::size_t>(y - b.top)] >> (x - b.left) & 1) != 0;
        };
        if (blob) {
            if (!holds(*blob)) return std::nullopt;
            continue;
        }
        for (const ArtBlob& b : blobs)
            if (holds(b)) blob = &b;
        if (!blob) return std::nullopt;
    }
    if (!blob) return std::optional<std::size_t>{};
    int size = 0;
    for (const std::uint16_t row : blob->rows) size += std::popcount(row);
    if (size != count) return std::nullopt;
    return std::optional<std::size_t>{cellIndex((blob->top + blob->bottom) / 2 / cellHeight + 1,
                                                (blob->left + blob->right) / 2 / cellWidth + 1)};
}

// 16 pixels of a bitmap from x on (off the screen none is lit).
unsigned pixelsFrom(const std::vector<std::uint8_t>& bits, int x, int y) {
    return static_cast<unsigned>(bits[bitmapByte(x, y)] | bits[bitmapByte(x + 8, y)] << 8) >>
           (x & 7);
}

// Grows the group from the pixel on top of kept.stack: every pixel lit
// before or after the change within joinDistance of one it holds joins it,
// marked in kept.seen. False when the group grew too large to follow.
bool growGroup(ScreenArt& kept, Group& group, std::size_t from) {
    std::vector<int>& stack = kept.stack;
    for (std::size_t next = from; next < stack.size(); ++next) {
        const auto [x, y] = pixelAt(stack[next]);
        group.box.low = {std::min(group.box.low.x, x), std::min(group.box.low.y, y)};
        group.box.high = {std::max(group.box.high.x, x), std::max(group.box.high.y, y)};
        constexpr unsigned near = (1u << (2 * joinDistance + 1)) - 1;
        for (int dy = -joinDistance; dy <= joinDistance; ++dy) {
            const int left = x - joinDistance;
            unsigned fresh =
                (pixelsFrom(kept.lit, left, y + dy) | pixelsFrom(kept.litBefore, left, y + dy)) &
                ~pixelsFrom(kept.seen, left, y + dy) & near;
            for (; fresh != 0; fresh &= fresh - 1) {
                if (stack.size() == maxJoinedPixels) return false;
                const int joined = left + std::countr_zero(fresh);
                bitmapSet(kept.seen, joined, y + dy);
                stack.push_back((y + dy) * screenWidth + joined);
            }
        }
    }
    return true;
}

Groups changedGroups(ScreenArt& kept, const CellSet& traceChanged) {
    Groups groups;
    const auto changedCell = [&](int x, int y) {
        return traceChanged.test(cellIndex(y / cellHeight + 1, x / cellWidth + 1));
    };
    const auto litAfter = [&](int x, int y) { return bitmapTest(kept.lit, x, y); };
    const auto litBefore = [&](int x, int y) {
        return changedCell(x, y) ? bitmapTest(kept.litBefore, x, y) : bitmapTest(kept.lit, x, y);
    };
    std::vector<int>& stack = kept.stack;
    for (const int start : kept.changedPixels) {
        const Point s = pixelAt(start);
        if (bitmapTest(kept.seen, s.x, s.y)) continue;
        if (groups.count == maxBoxes) {
            groups.everywhere = true;
            break;
        }
        Group& group = groups.items[groups.count];
        group = Group{Box{s, s}, false, {}};
        const std::size_t from = stack.size();
        bitmapSet(kept.seen, s.x, s.y);
        stack.push_back(start);
        if (!growGroup(kept, group, from)) {
            groups.everywhere = true;
            break;
        }
        const auto before = onlyBlob(stack, from, litBefore, kept.blobsBefore);
        const auto after = onlyBlob(stack, from, litAfter, kept.blobs);
        if (before && after) group = Group{group.box, true, {*before, *after}};
        ++groups.count;
    }
    for (const int p : stack) {
        const auto [x, y] = pixelAt(p);
        kept.seen[bitmapByte(x, y)] &= static_cast<std::uint8_t>(~(1 << (x & 7)));
    }
    stack.clear();
    return groups;
}

// What a change to the cells in `changed` did to their traces: those that
// changed, and of them those that took or lost text, the cells now holding
// text, and the pixels that changed (unless there were too many to list).
// The traces kept, and the lit bitmap, become the new ones; litBefore gets
// the changed cells' lit pixels as they were.
struct TraceChanges {
    CellSet traces;
    CellSet text;
    CellSet textCells;
    bool tooManyPixels = false;
};

TraceChanges takeTraces(ScreenArt& kept, const ScreenModel& screen, const CellSet& changed) {
    TraceChanges changes;
    kept.changedPixels.clear();
    forEachCell(changed, [&](int row, int column) {
        const std::size_t i = cellIndex(row, column);
        const CellTrace trace = cellTrace(screen, row, column);
        if (trace.text) changes.textCells.set(i);
        const CellTrace& before = kept.traces[i];
        if (trace == before) return;
        changes.traces.set(i);
        if (trace.text != before.text) changes.text.set(i);
        const int x = (column - 1) * cellWidth;
        const int y = (row - 1) * cellHeight;
        for (int k = 0; k < cellPixels; ++k) {
            const std::uint8_t was = before.pixels[static_cast<std::size_t>(k)];
            if (was != 0) bitmapSet(kept.litBefore, x + k % cellWidth, y + k / cellWidth);
            if (trace.pixels[static_cast<std::size_t>(k)] == was) continue;
            if (kept.changedPixels.size() == maxChangedPixels)
                changes.tooManyPixels = true;
            else
                kept.changedPixels.push_back((y + k / cellWidth) * screenWidth + x + k % cellWidth);
        }
        storeTrace(kept, row, column, trace);
    });
    return changes;
}

// The cells whose art the changed traces may have changed: those within
// reach of a cell that took or lost text, those a group that is not just a
// blob comes within sight of, and those holding a changed blob's centre.
CellSet cellsSeeingChanges(ScreenArt& kept, const ScreenModel& screen,
                           const TraceChanges& changes) {
    updateBlobs(kept, screen, changes.traces, !changes.tooManyPixels);
    const Groups groups =
        changes.tooManyPixels ? Groups{{}, 0, true} : changedGroups(kept, changes.traces);
    const CellSet aroundText = withinReach(changes.text);
    CellSet cells;
    forEachCell(withinReach(changes.traces), [&](int row, int column) {
        const std::size_t i = cellIndex(row, column);
        bool seen = groups.everywhere || aroundText.test(i);
        for (std::size_t g = 0; g < groups.count && !seen; ++g)
            seen = !groups.items[g].blobs && inSight(groups.items[g].box, row, column);
        if (seen) cells.set(i);
    });
    for (std::size_t g = 0; g < groups.count; ++g)
        for (const std::optional<std::size_t>& centre : groups.items[g].centres)
            if (centre) cells.set(*centre);
    forEachCell(changes.traces, [&](int row, int column) {
        std::fill_n(kept.litBefore.begin() + static_cast<std::ptrdiff_t>(bitmapCell(row, column)),
                    cellHeight, std::uint8_t{0});
    });
    return cells;
}

}  // namespace

CellSet updateScreenArt(ScreenArt& kept, const ScreenModel& screen, const CellSet& changed) {
    if (!kept.filled || changed.all()) return fillScreenArt(kept, screen);

    // Only a cell whose trace changed can change the art around it; of the
    // other changed cells, only those holding text need their art again (a
    // heading redrawn in its new colour; a marker erased where none was
    // needs nothing).
    const TraceChanges changes = takeTraces(kept, screen, changed);
    CellSet worked = changes.textCells;
    if (changes.traces.any()) worked |= cellsSeeingChanges(kept, screen, changes);
    forEachCell(worked, [&](int row, int column) {
        kept.art[cellIndex(row, column)] =
            cellArtOfTraces(screen, kept.lit, kept.blobs, row, column);
    });
    return worked;
}

}  // namespace af
