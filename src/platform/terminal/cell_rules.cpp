#include "platform/terminal/cell_rules.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "base/cp866.h"
#include "platform/screen/cp866_font.h"
#include "platform/screen/vga_palette.h"
#include "platform/terminal/bits128.h"
#include "platform/terminal/trace_bitmap.h"

namespace af {
namespace {

constexpr int cellWidth = screenWidth / screenColumns;
constexpr int cellHeight = screenHeight / screenRows;
constexpr int cellPixels = cellWidth * cellHeight;

// The cell and what lies within reach of it, in window coordinates; the
// cell's top-left pixel is (marginX, marginY).
constexpr int marginX = artReachColumns * cellWidth;
constexpr int marginY = artReachRows * cellHeight;
constexpr int windowWidth = cellWidth + 2 * marginX;
constexpr int windowHeight = cellHeight + 2 * marginY;

// What counts as a line. A horizontal line is at least a cell wide; a
// vertical one at least 5 pixels tall, so that the joints between the title
// frame and the boxes (4 pixels between the bundles) count and a bundle of
// three horizontal outlines does not. A bundle of parallel lines, gaps of a
// pixel allowed, is at most 7 pixels thick, or 8 wide for vertical ones: a
// joint's bar runs into the frame edge beside it.
constexpr int minHorizontalRun = 8;
constexpr int minVerticalRun = 5;
constexpr int maxBundleThickness = 7;
constexpr int maxBundleWidth = 8;
// The closings of a bundle's gaps below bridge one pixel.
static_assert(bundleGap == 1);

constexpr int minBlobSide = 3;

// The rules ask whether a pixel is part of a line only this near the cell:
// a horizontal one within an overhang's walk of its left and right edges
// (in every row), a vertical one within that of its top and bottom (in
// every column).
constexpr int sightLeft = marginX - overhangLimit;
constexpr int sightRight = marginX + cellWidth - 1 + overhangLimit;
constexpr int sightTop = marginY - overhangLimit;
constexpr int sightBottom = marginY + cellHeight - 1 + overhangLimit;
// Runs along a row are followed from this column on, 64 to a word: a run
// that reaches the columns within sight from there is long enough whatever
// lies further left.
constexpr int acrossFirstColumn = windowWidth - 64;
static_assert(acrossFirstColumn >= 0 && sightLeft - acrossFirstColumn + 1 >= minHorizontalRun);

// One window row, or column, as bits: bit x is window column x.
using Bits = Bits128;
static_assert(windowWidth <= 128 && windowHeight <= 128 && cellPixels == 128);
static_assert(std::endian::native == std::endian::little);
constexpr Bits one = 1;

bool bitAt(Bits bits, int i) {
    return i >= 0 && i < 128 && ((bits >> i) & 1) != 0;
}

int popcount(Bits bits) {
    return std::popcount(static_cast<std::uint64_t>(bits)) +
           std::popcount(static_cast<std::uint64_t>(bits >> 64));
}

// The lowest set bit's number; bits must not be 0.
int lowestBit(Bits bits) {
    const auto low = static_cast<std::uint64_t>(bits);
    return low != 0 ? std::countr_zero(low)
                    : 64 + std::countr_zero(static_cast<std::uint64_t>(bits >> 64));
}

int floorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Cell offset from the analysed cell of a window pixel row or column.
int rowOffset(int y) {
    return floorDiv(y - marginY, cellHeight);
}
int columnOffset(int x) {
    return floorDiv(x - marginX, cellWidth);
}

// A screen pixel as the cells around see it: less the glyph of the text in
// its cell (see cellTrace).
std::uint8_t traceColour(const ScreenModel& screen, int x, int y) {
    const std::uint8_t pixel = screen.pixels[static_cast<std::size_t>(y * screenWidth + x)];
    const std::optional<TextCell>& text =
        screen.cells[cellIndex(y / cellHeight + 1, x / cellWidth + 1)];
    if (!text || pixel == 0) return pixel;
    const bool ink = (cp866Glyph(text->character)[static_cast<std::size_t>(y % cellHeight)] &
                      (0x80 >> (x % cellWidth))) != 0;
    return pixel == (ink ? text->colour : 0) ? std::uint8_t{0} : pixel;
}

bool onScreen(int x, int y) {
    return x >= 0 && x < screenWidth && y >= 0 && y < screenHeight;
}

struct Window {
    const ScreenModel* screen = nullptr;
    int originX = 0;  // screen pixel of the window's top-left one
    int originY = 0;
    std::array<Bits, windowHeight> lit{};  // the blobs taken out
    std::array<Bits, windowHeight> text{};
    // Part of a horizontal line: bit x - acrossFirstColumn. Worked out only
    // for the columns within sight (and so in every row).
    std::array<std::uint64_t, windowHeight> horizontal{};
    // Part of a vertical line: worked out only for the rows within sight.
    std::array<Bits, windowHeight> vertical{};

    static bool inside(int x, int y) {
        return x >= 0 && x < windowWidth && y >= 0 && y < windowHeight;
    }
    bool isLit(int x, int y) const { return inside(x, y) && bitAt(lit[y], x); }
    // Colour numbers; 0 also for a text's own glyph, off the screen and
    // where a blob was.
    std::uint8_t at(int x, int y) const {
        return isLit(x, y) ? traceColour(*screen, originX + x, originY + y) : std::uint8_t{0};
    }
    bool underText(int x, int y) const { return inside(x, y) && bitAt(text[y], x); }
    bool h(int x, int y) const {
        assert(x >= sightLeft && x <= sightRight);
        return inside(x, y) &&
               (horizontal[static_cast<std::size_t>(y)] >> (x - acrossFirstColumn) & 1) != 0;
    }
    bool v(int x, int y) const {
        assert(y >= sightTop && y <= sightBottom);
        return inside(x, y) && bitAt(vertical[static_cast<std::size_t>(y)], x);
    }
};

// The window of cell (row, column) without its lit pixels.
void frameWindow(Window& w, const ScreenModel& screen, int row, int column) {
    w.screen = &screen;
    w.originX = (column - 1) * cellWidth - marginX;
    w.originY = (row - 1) * cellHeight - marginY;
    for (int r = -artReachRows; r <= artReachRows; ++r) {
        Bits text = 0;
        for (int c = -artReachColumns; c <= artReachColumns; ++c) {
            const int cr = row + r;
            const int cc = column + c;
            if (cr < 1 || cr > screenRows || cc < 1 || cc > screenColumns) continue;
            if (screen.cells[cellIndex(cr, cc)])
                text |= Bits{0xFF} << ((c + artReachColumns) * cellWidth);
        }
        const int top = (r + artReachRows) * cellHeight;
        for (int y = top; y < top + cellHeight; ++y) w.text[static_cast<std::size_t>(y)] = text;
    }
}

// The window's lit pixels worked out from the screen.
void loadFromScreen(Window& w, const ScreenModel& screen, int row, int column) {
    frameWindow(w, screen, row, column);
    for (int y = 0; y < windowHeight; ++y) {
        const int sy = w.originY + y;
        Bits lit = 0;
        if (sy >= 0 && sy < screenHeight)
            for (int x = 0; x < windowWidth; ++x) {
                const int sx = w.originX + x;
                if (sx >= 0 && sx < screenWidth && traceColour(screen, sx, sy) != 0)
                    lit |= one << x;
            }
        w.lit[static_cast<std::size_t>(y)] = lit;
    }
}

// The window's lit pixels read from the bitmap of the screen's traces.
void loadFromBitmap(Window& w, const ScreenModel& screen, const std::vector<std::uint8_t>& bits,
                    int row, int column) {
    frameWindow(w, screen, row, column);
    for (int r = 0; r <= 2 * artReachRows; ++r) {
        std::array<Bits, cellHeight> rows{};
        for (int c = 0; c <= 2 * artReachColumns; ++c) {
            const std::uint8_t* cell =
                bits.data() + bitmapCell(row - artReachRows + r, column - artReachColumns + c);
            for (int dy = 0; dy < cellHeight; ++dy)
                rows[static_cast<std::size_t>(dy)] |= Bits{cell[dy]} << (c * cellWidth);
        }
        std::copy(rows.begin(), rows.end(), w.lit.begin() + r * cellHeight);
    }
}

int luminance(std::uint8_t colour) {
    const Rgb rgb = vgaPalette()[colour & 15];
    return 299 * rgb.r + 587 * rgb.g + 114 * rgb.b;
}

struct ColourCount {
    std::array<int, paletteSize> pixels{};
    void add(std::uint8_t colour) {
        if (colour != 0) ++pixels[colour & 15];
    }
    int total() const {
        int sum = 0;
        for (int n : pixels) sum += n;
        return sum;
    }
    // The colour with the most pixels, the brighter on a tie.
    std::uint8_t dominant() const {
        std::uint8_t best = 0;
        for (std::uint8_t c = 1; c < paletteSize; ++c) {
            const auto i = static_cast<std::size_t>(c);
            const auto b = static_cast<std::size_t>(best);
            if (pixels[i] > pixels[b] ||
                (pixels[i] == pixels[b] && pixels[i] > 0 && luminance(c) > luminance(best)))
                best = c;
        }
        return best;
    }
    // The brightest colour with at least half the pixels of the most
    // frequent one: the outer white of a bevel whatever share of a corner
    // its grey lines take.
    std::uint8_t brightestStrong() const {
        const int most = *std::max_element(pixels.begin(), pixels.end());
        std::uint8_t best = 0;
        for (std::uint8_t c = 1; c < paletteSize; ++c) {
            const int n = pixels[static_cast<std::size_t>(c)];
            if (n > 0 && 2 * n >= most && (best == 0 || luminance(c) > luminance(best))) best = c;
        }
        return best;
    }
};

// Blobs: 8-connected lit pixels, at most maxBlobSide a side. A search from a
// pixel gives up as soon as what it found cannot be a blob: wider or taller
// than that, at a window's edge (part of it may lie outside), or joined to
// what an earlier search gave up on.
struct Point {
    int x = 0;
    int y = 0;
};

// The pixels one search took, the first where it started, and their box.
struct BlobPixels {
    std::array<Point, maxBlobSide * maxBlobSide> members;
    int count = 0;
    Point low;
    Point high;
};

// Where blobs are searched: `lit`, `seen`, `see` and `colour` of a pixel,
// and whether one touches the edge of what is looked at.
//
// Takes the lit pixels 8-connected to `start` into `taken`; false as soon
// as they cannot be a blob.
template <typename Grid>
bool gatherBlob(Grid& grid, Point start, BlobPixels& taken) {
    constexpr int span = 2 * maxBlobSide - 1;  // around the start, what a blob may cover
    std::array<std::uint32_t, span> mine{};    // this search's pixels, by row of that box
    const auto inMine = [&](Point p) {
        return (mine[static_cast<std::size_t>(p.y - start.y + maxBlobSide - 1)] >>
                    (p.x - start.x + maxBlobSide - 1) &
                1) != 0;
    };
    const auto take = [&](Point p) {
        mine[static_cast<std::size_t>(p.y - start.y + maxBlobSide - 1)] |=
            1u << (p.x - start.x + maxBlobSide - 1);
        grid.see(p.x, p.y);
        taken.members[static_cast<std::size_t>(taken.count++)] = p;
    };
    Point& low = taken.low;
    Point& high = taken.high;
    low = high = start;
    take(start);
    if (grid.edge(start.x, start.y)) return false;
    for (int next = 0; next < taken.count; ++next) {
        const Point p = taken.members[static_cast<std::size_t>(next)];
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const Point q{p.x + dx, p.y + dy};
                if (!grid.lit(q.x, q.y)) continue;
                if (std::abs(q.x - start.x) >= maxBlobSide ||
                    std::abs(q.y - start.y) >= maxBlobSide)
                    return false;
                if (inMine(q)) continue;
                if (grid.seen(q.x, q.y)) return false;
                low = {std::min(low.x, q.x), std::min(low.y, q.y)};
                high = {std::max(high.x, q.x), std::max(high.y, q.y)};
                if (high.x - low.x >= maxBlobSide || high.y - low.y >= maxBlobSide ||
                    grid.edge(q.x, q.y))
                    return false;
                take(q);
            }
    }
    return true;
}

// The blob the pixels make, if their box is neither too small nor too
// long and they fill at least half of it.
template <typename Grid>
std::optional<ArtBlob> blobOf(const Grid& grid, const BlobPixels& taken) {
    const Point low = taken.low;
    const Point high = taken.high;
    const int width = high.x - low.x + 1;
    const int height = high.y - low.y + 1;
    const int area = width * height;
    const bool blob = width >= minBlobSide && height >= minBlobSide &&
                      std::max(width, height) <= 2 * std::min(width, height) &&
                      2 * taken.count >= area;
    if (!blob) return std::nullopt;
    ArtBlob found{low.x, low.y, high.x, high.y, 0, {}, {}};
    ColourCount colours;
    Point first = taken.members[0];
    for (int i = 0; i < taken.count; ++i) {
        const Point p = taken.members[static_cast<std::size_t>(i)];
        found.rows[static_cast<std::size_t>(p.y - low.y)] |=
            static_cast<std::uint16_t>(1u << (p.x - low.x));
        colours.add(grid.colour(p.x, p.y));
        if (p.y < first.y || (p.y == first.y && p.x < first.x)) first = p;
    }
    found.first = first.y * screenWidth + first.x;
    found.art = CellArt{taken.count == area ? U'■' : U'●', colours.dominant()};
    return found;
}

template <typename Grid>
std::optional<ArtBlob> searchBlob(Grid& grid, Point start) {
    BlobPixels taken;
    if (!gatherBlob(grid, start, taken)) return std::nullopt;
    return blobOf(grid, taken);
}

// The blob search in one window: a blob that touches its edge may go on
// outside, so it is none.
struct WindowGrid {
    Window& w;
    std::array<Bits, windowHeight> marks{};
    bool lit(int x, int y) const { return w.isLit(x, y); }
    bool seen(int x, int y) const { return bitAt(marks[static_cast<std::size_t>(y)], x); }
    void see(int x, int y) { marks[static_cast<std::size_t>(y)] |= one << x; }
    std::uint8_t colour(int x, int y) const { return w.at(x, y); }
    static bool edge(int x, int y) {
        return x == 0 || y == 0 || x == windowWidth - 1 || y == windowHeight - 1;
    }
};

// The blob search on the whole screen: its edges cut nothing off (what lies
// beyond is dark).
struct ScreenGrid {
    BlobSearch& s;
    bool lit(int x, int y) const { return onScreen(x, y) && bitmapTest(s.lit, x, y); }
    bool seen(int x, int y) const { return bitmapTest(s.marks, x, y); }
    void see(int x, int y) {
        bitmapSet(s.marks, x, y);
        s.top = std::min(s.top, y);
        s.bottom = std::max(s.bottom, y);
        s.left = std::min(s.left, x);
        s.right = std::max(s.right, x);
    }
    std::uint8_t colour(int x, int y) const { return traceColour(s.screen, x, y); }
    static bool edge(int, int) { return false; }
};

bool blobCentredIn(const ArtBlob& blob, int left, int top) {
    const int centreX = (blob.left + blob.right) / 2;
    const int centreY = (blob.top + blob.bottom) / 2;
    return centreX >= left && centreX < left + cellWidth && centreY >= top &&
           centreY < top + cellHeight;
}

void takeOut(Window& w, const ArtBlob& blob, int left, int top) {
    for (int y = blob.top; y <= blob.bottom; ++y)
        w.lit[static_cast<std::size_t>(y - top)] &=
            ~(Bits{blob.rows[static_cast<std::size_t>(y - blob.top)]} << (blob.left - left));
}

// Takes the small isolated blobs out of the window; the art of the one whose
// centre lies in the cell, if there is one (the last, row by row).
std::optional<CellArt> takeBlobs(Window& w) {
    std::optional<CellArt> inCell;
    WindowGrid grid{w};
    for (int y = 0; y < windowHeight; ++y)
        for (;;) {
            const Bits left =
                w.lit[static_cast<std::size_t>(y)] & ~grid.marks[static_cast<std::size_t>(y)];
            if (left == 0) break;
            std::optional<ArtBlob> blob = searchBlob(grid, Point{lowestBit(left), y});
            if (!blob) continue;
            takeOut(w, *blob, 0, 0);
            if (blobCentredIn(*blob, marginX, marginY)) inCell = blob->art;
        }
    return inCell;
}

// The same with the screen's blobs found beforehand, in screen pixels: a
// blob of the window that does not touch its edge is a blob of the screen
// lying inside that edge, and the other way round.
bool insideWindow(const ArtBlob& blob, int originX, int originY) {
    return blob.left > originX && blob.top > originY && blob.right < originX + windowWidth - 1 &&
           blob.bottom < originY + windowHeight - 1;
}

// The art of the cell's blob, if one is centred in it: known without the
// window's pixels.
std::optional<CellArt> blobArt(const std::vector<ArtBlob>& blobs, int row, int column) {
    const int left = (column - 1) * cellWidth;
    const int top = (row - 1) * cellHeight;
    const ArtBlob* inCell = nullptr;
    for (const ArtBlob& blob : blobs)
        if (blobCentredIn(blob, left, top) && insideWindow(blob, left - marginX, top - marginY) &&
            (!inCell || blob.first > inCell->first))
            inCell = &blob;
    if (inCell) return inCell->art;
    return std::nullopt;
}

void takeBlobs(Window& w, const std::vector<ArtBlob>& blobs) {
    for (const ArtBlob& blob : blobs)
        if (insideWindow(blob, w.originX, w.originY)) takeOut(w, blob, w.originX, w.originY);
}

// Bits reached from `from` by moving up (towards higher bits) through
// `through`, and down.
template <typename B>
B fillUp(B from, B through) {
    for (int shift = 1; shift < static_cast<int>(8 * sizeof(B)); shift *= 2) {
        from |= through & (from << shift);
        through &= through << shift;
    }
    return from;
}
template <typename B>
B fillDown(B from, B through) {
    for (int shift = 1; shift < static_cast<int>(8 * sizeof(B)); shift *= 2) {
        from |= through & (from >> shift);
        through &= through >> shift;
    }
    return from;
}

// The bits in runs of at least `length` set bits.
template <typename B>
B inRunsOf(B bits, int length) {
    B starts = bits;  // bit x: bits x..x+have-1 all set
    int have = 1;
    for (; 2 * have <= length; have *= 2) starts &= starts >> have;
    if (have < length) starts &= starts >> (length - have);
    B covered = starts;
    int spread = 1;
    for (; 2 * spread <= length; spread *= 2) covered |= covered << spread;
    if (spread < length) covered |= covered << (length - spread);
    return covered;
}

// Row y of a window's rows, none outside it.
template <typename Rows>
typename Rows::value_type rowOf(const Rows& rows, int y) {
    return y >= 0 && y < windowHeight ? rows[static_cast<std::size_t>(y)]
                                      : typename Rows::value_type{};
}

// Marks the pixels of horizontal lines: runs along a row at least
// minHorizontalRun long, or that end at text beside them (they go on under
// the text, as they did before the text cut them; not so upwards, where a
// line along the top of a row of text would turn into joints); grouped down
// each column, a pixel's gap allowed, and a group no thicker than a bundle
// is a line.
void classifyAcross(Window& w) {
    constexpr auto word = [](Bits bits) {
        return static_cast<std::uint64_t>(bits >> acrossFirstColumn);
    };
    std::array<std::uint64_t, windowHeight> along{};
    for (std::size_t y = 0; y < windowHeight; ++y) {
        const std::uint64_t lit = word(w.lit[y]);
        if (lit == 0) continue;
        std::uint64_t candidates = inRunsOf(lit, minHorizontalRun);
        const std::uint64_t text = word(w.text[y]);
        if (text != 0) {
            const std::uint64_t starts = lit & ~(lit << 1);
            const std::uint64_t ends = lit & ~(lit >> 1);
            const std::uint64_t intoText = (starts & (text << 1)) | (ends & (text >> 1));
            if (intoText != 0) candidates |= fillUp(intoText, lit) | fillDown(intoText, lit);
        }
        along[y] = candidates;
    }

    // Down a column: candidates a pixel's gap apart closed up, and a group of
    // more than maxBundleThickness rows is no line.
    std::array<std::uint64_t, windowHeight> closed{};
    for (int y = 0; y < windowHeight; ++y)
        closed[static_cast<std::size_t>(y)] =
            rowOf(along, y) | (rowOf(along, y - 1) & rowOf(along, y + 1));
    std::array<std::uint64_t, windowHeight> thickStarts{};  // rows y..y+thickness all closed
    for (int y = 0; y < windowHeight; ++y) {
        std::uint64_t all = rowOf(closed, y);
        for (int k = 1; k <= maxBundleThickness && all != 0; ++k) all &= rowOf(closed, y + k);
        thickStarts[static_cast<std::size_t>(y)] = all;
    }
    for (int y = 0; y < windowHeight; ++y) {
        const std::uint64_t candidates = rowOf(along, y);
        if (candidates == 0) continue;
        std::uint64_t thick = 0;
        for (int k = 0; k <= maxBundleThickness; ++k) thick |= rowOf(thickStarts, y - k);
        w.horizontal[static_cast<std::size_t>(y)] = candidates & ~thick;
    }
}

// Marks the pixels of vertical lines: runs down a column at least
// minVerticalRun long, grouped along each row, a pixel's gap allowed, and a
// group no wider than a bundle is a line.
void classifyDown(Window& w) {
    std::array<Bits, windowHeight> tallStarts{};  // rows y..y+minVerticalRun-1 all lit
    for (int y = sightTop - minVerticalRun + 1; y <= sightBottom; ++y) {
        Bits all = rowOf(w.lit, y);
        for (int k = 1; k < minVerticalRun && all != 0; ++k) all &= rowOf(w.lit, y + k);
        tallStarts[static_cast<std::size_t>(y)] = all;
    }
    for (int y = sightTop; y <= sightBottom; ++y) {
        Bits candidates = 0;
        for (int k = 0; k < minVerticalRun; ++k) candidates |= rowOf(tallStarts, y - k);
        if (candidates == 0) continue;
        const Bits closedUp = candidates | ((candidates << 1) & (candidates >> 1));
        w.vertical[static_cast<std::size_t>(y)] =
            candidates & ~inRunsOf(closedUp, maxBundleWidth + 1);
    }
}

// Marks the pixels of horizontal and vertical lines: long enough in their
// direction, in a bundle thin enough across it. A filled area is neither.
void classify(Window& w) {
    classifyAcross(w);
    classifyDown(w);
}

// A bundle of line pixels crossing one boundary between two cells: window
// rows lo-hi of a vertical boundary, or columns of a horizontal one.
struct Run {
    int lo = 0;
    int hi = 0;
    int lines = 0;
    int owner = 0;  // offset of the cell row (or column) holding its middle
};

// Runs are at least two apart, so two boundaries hold at most this many.
struct Runs {
    std::array<Run, 2 * ((windowHeight + 2) / 3)> items{};
    int count = 0;
    const Run* begin() const { return items.data(); }
    const Run* end() const { return items.data() + count; }
};

template <typename Crosses, typename OwnerOf>
void addRunsOf(Runs& runs, int length, Crosses crosses, OwnerOf ownerOf) {
    const int from = runs.count;
    for (int i = 0; i < length; ++i) {
        if (!crosses(i)) continue;
        Run* last =
            runs.count > from ? &runs.items[static_cast<std::size_t>(runs.count - 1)] : nullptr;
        if (last && i - last->hi <= bundleGap + 1) {
            last->hi = i;
            ++last->lines;
        } else {
            runs.items[static_cast<std::size_t>(runs.count++)] = Run{i, i, 1, 0};
        }
    }
    for (int r = from; r < runs.count; ++r) {
        Run& run = runs.items[static_cast<std::size_t>(r)];
        run.owner = ownerOf((run.lo + run.hi) / 2);
    }
}

// Horizontal lines crossing between window columns x and x + 1. A line that
// runs up to text goes on under it, as it did before the text covered it.
void addRunsAcross(Runs& runs, const Window& w, int x) {
    addRunsOf(
        runs, windowHeight,
        [&](int y) {
            const bool a = w.h(x, y);
            const bool b = w.h(x + 1, y);
            return (a && (b || w.underText(x + 1, y))) || (b && w.underText(x, y));
        },
        rowOffset);
}

// Vertical lines crossing between window rows y and y + 1.
void addRunsDown(Runs& runs, const Window& w, int y) {
    addRunsOf(
        runs, windowWidth,
        [&](int x) {
            const bool a = w.v(x, y);
            const bool b = w.v(x, y + 1);
            return (a && (b || w.underText(x, y + 1))) || (b && w.underText(x, y));
        },
        columnOffset);
}

bool within(int i, const Runs& runs) {
    return std::any_of(runs.begin(), runs.end(),
                       [&](const Run& r) { return i >= r.lo && i <= r.hi; });
}

bool within(int i, const Runs& runs, int owner) {
    return std::any_of(runs.begin(), runs.end(),
                       [&](const Run& r) { return r.owner == owner && i >= r.lo && i <= r.hi; });
}

// Whether what a run's line reaches on one side of its boundary is only the
// corner of a perpendicular bundle that the cell across owns: every pixel of
// it lies in that bundle's runs, none in runs of this side. `reach` holds the
// positions across the perpendicular bundles; empty (text on that side)
// never is an overhang.
bool overhang(const std::optional<Bits>& reach, const Runs& perpendicular, int across, int side) {
    if (!reach || *reach == 0) return false;
    for (Bits left = *reach; left != 0; left &= left - 1) {
        const int at = lowestBit(left);
        if (!within(at, perpendicular, across) || within(at, perpendicular, side)) return false;
    }
    return true;
}

// The columns a horizontal run's line covers walking from boundary column x
// by `step`; nothing when it goes on past the overhang limit.
std::optional<Bits> reachAcross(const Window& w, const Run& run, int x, int step) {
    Bits reach = 0;
    for (int y = run.lo; y <= run.hi; ++y) {
        int n = 0;
        for (int i = x; w.h(i, y); i += step) {
            reach |= one << i;
            if (++n >= overhangLimit) return std::nullopt;
        }
    }
    return reach;
}

std::optional<Bits> reachDown(const Window& w, const Run& run, int y, int step) {
    Bits reach = 0;
    for (int x = run.lo; x <= run.hi; ++x) {
        int n = 0;
        for (int i = y; w.v(x, i); i += step) {
            reach |= one << i;
            if (++n >= overhangLimit) return std::nullopt;
        }
    }
    return reach;
}

struct Side {
    bool present = false;
    bool doubled = false;
};

// Box drawing by the sides reached: index up 1, down 2, left 4, right 8.
constexpr std::u32string_view singleLines = U" │││─┘┐┤─└┌├─┴┬┼";
constexpr std::u32string_view doubleLines = U" ║║║═╝╗╣═╚╔╠═╩╦╬";
constexpr std::u32string_view doubleAcross = U" │││═╛╕╡═╘╒╞═╧╤╪";
constexpr std::u32string_view doubleUpright = U" ║║║─╜╖╢─╙╓╟─╨╥╫";

char32_t boxCharacter(Side up, Side down, Side left, Side right) {
    const std::size_t index = (up.present ? 1u : 0u) | (down.present ? 2u : 0u) |
                              (left.present ? 4u : 0u) | (right.present ? 8u : 0u);
    const bool across = left.doubled || right.doubled;
    const bool upright = up.doubled || down.doubled;
    const std::u32string_view table = across && upright ? doubleLines
                                      : across          ? doubleAcross
                                      : upright         ? doubleUpright
                                                        : singleLines;
    return table[index];
}

// Filled areas: the block character nearest the cell's pixels, a rectangle
// of the cell each (x0-x1, y0-y1, ends excluded).
struct BlockShape {
    char32_t character;
    int x0, x1, y0, y1;
};
constexpr BlockShape blockShapes[] = {
    {U' ', 0, 0, 0, 0},  {U'█', 0, 8, 0, 16}, {U'▀', 0, 8, 0, 8}, {U'▄', 0, 8, 8, 16},
    {U'▌', 0, 4, 0, 16}, {U'▐', 4, 8, 0, 16}, {U'▔', 0, 8, 0, 2}, {U'▁', 0, 8, 14, 16},
    {U'▏', 0, 1, 0, 16}, {U'▕', 7, 8, 0, 16},
};

// A cell's pixels as bits, row by row, 8 a row.
constexpr Bits shapeBits(const BlockShape& shape) {
    Bits bits = 0;
    for (int y = shape.y0; y < shape.y1; ++y)
        for (int x = shape.x0; x < shape.x1; ++x) bits |= one << (y * cellWidth + x);
    return bits;
}

char32_t nearestBlock(Bits area) {
    char32_t best = U' ';
    int bestMismatch = cellPixels + 1;
    const int lit = popcount(area);
    for (const BlockShape& shape : blockShapes) {
        const int inside = popcount(area & shapeBits(shape));
        const int shapeArea = (shape.x1 - shape.x0) * (shape.y1 - shape.y0);
        const int mismatch = (lit - inside) + (shapeArea - inside);
        if (mismatch < bestMismatch) {
            bestMismatch = mismatch;
            best = shape.character;
        }
    }
    return best;
}

constexpr int minFreeLine = 4;  // pixels of a line that crosses no edge
constexpr int minShade = 8;     // pixels that no block matches

CellArt textArt(const TextCell& text) {
    const char32_t character = cp866Symbol(text.character);
    if (text.colour == 0 || character == U' ' || character == U'\u00A0') return {};
    return {character, text.colour};
}

// The bundles of line pixels crossing the cell's four edges.
struct EdgeRuns {
    Runs across;  // the left edge's, then the right's
    int leftCount = 0;
    Runs down;  // the top edge's, then the bottom's
    int topCount = 0;
};

// Window columns left of the cell's left and right edges, rows above its
// top and bottom edges.
constexpr int leftEdgeX = marginX - 1;
constexpr int rightEdgeX = marginX + cellWidth - 1;
constexpr int topEdgeY = marginY - 1;
constexpr int bottomEdgeY = marginY + cellHeight - 1;

EdgeRuns edgeRuns(const Window& w) {
    EdgeRuns runs;
    addRunsAcross(runs.across, w, leftEdgeX);
    runs.leftCount = runs.across.count;
    addRunsAcross(runs.across, w, rightEdgeX);
    addRunsDown(runs.down, w, topEdgeY);
    runs.topCount = runs.down.count;
    addRunsDown(runs.down, w, bottomEdgeY);
    return runs;
}

// The side of the cell that the horizontal runs from..to crossing between
// window columns x and x + 1 draw, their pixels counted in `colours`; the
// cell left of that boundary is at offset `before`. A run the cell does not
// own, or only a corner's overhang, draws nothing.
Side sideAcross(const Window& w, const EdgeRuns& runs, int from, int to, int x, int before,
                ColourCount& colours) {
    Side side;
    for (int r = from; r < to; ++r) {
        const Run& run = runs.across.items[static_cast<std::size_t>(r)];
        if (run.owner != 0) continue;
        if (overhang(reachAcross(w, run, x, -1), runs.down, before + 1, before) ||
            overhang(reachAcross(w, run, x + 1, +1), runs.down, before, before + 1))
            continue;
        side.present = true;
        side.doubled = side.doubled || run.lines >= 2;
        for (int y = run.lo; y <= run.hi; ++y) {
            colours.add(w.at(x, y));
            colours.add(w.at(x + 1, y));
        }
    }
    return side;
}

// The same for the vertical runs crossing between window rows y and y + 1.
Side sideDown(const Window& w, const EdgeRuns& runs, int from, int to, int y, int before,
              ColourCount& colours) {
    Side side;
    for (int r = from; r < to; ++r) {
        const Run& run = runs.down.items[static_cast<std::size_t>(r)];
        if (run.owner != 0) continue;
        if (overhang(reachDown(w, run, y, -1), runs.across, before + 1, before) ||
            overhang(reachDown(w, run, y + 1, +1), runs.across, before, before + 1))
            continue;
        side.present = true;
        side.doubled = side.doubled || run.lines >= 2;
        for (int x = run.lo; x <= run.hi; ++x) {
            colours.add(w.at(x, y));
            colours.add(w.at(x, y + 1));
        }
    }
    return side;
}

// The box-drawing character of the lines crossing the cell's edges, if any
// does.
std::optional<CellArt> lineArt(const Window& w, const EdgeRuns& runs) {
    ColourCount colours;
    const Side left = sideAcross(w, runs, 0, runs.leftCount, leftEdgeX, -1, colours);
    const Side right =
        sideAcross(w, runs, runs.leftCount, runs.across.count, rightEdgeX, 0, colours);
    const Side up = sideDown(w, runs, 0, runs.topCount, topEdgeY, -1, colours);
    const Side down = sideDown(w, runs, runs.topCount, runs.down.count, bottomEdgeY, 0, colours);
    if (!left.present && !right.present && !up.present && !down.present) return std::nullopt;
    return CellArt{boxCharacter(up, down, left, right), colours.brightestStrong()};
}

// What the cell holds by itself when no line crosses its edges. Pixels of
// lines across its edges belong to the cells that show those lines.
CellArt ownArt(const Window& w, const EdgeRuns& runs) {
    Bits area = 0;
    ColourCount areaColours;
    ColourCount freeAcross;
    ColourCount freeUpright;
    int acrossY = 0;
    int uprightX = 0;
    for (int dy = 0; dy < cellHeight; ++dy)
        for (int dx = 0; dx < cellWidth; ++dx) {
            const int x = marginX + dx;
            const int y = marginY + dy;
            const std::uint8_t colour = w.at(x, y);
            if (colour == 0) continue;
            const bool h = w.h(x, y);
            const bool v = w.v(x, y);
            if ((h && within(y, runs.across)) || (v && within(x, runs.down))) continue;
            area |= one << (dy * cellWidth + dx);
            areaColours.add(colour);
            if (h) {
                freeAcross.add(colour);
                acrossY += dy;
            } else if (v) {
                freeUpright.add(colour);
                uprightX += dx;
            }
        }

    const char32_t block = nearestBlock(area);
    if (block != U' ') return {block, areaColours.dominant()};
    const int across = freeAcross.total();
    const int upright = freeUpright.total();
    if (across + upright >= minFreeLine) {
        if (across >= upright) {
            const int y = acrossY / across;
            const char32_t line = y < 2 ? U'▔' : y >= cellHeight - 2 ? U'▁' : U'─';
            return {line, freeAcross.dominant()};
        }
        const int x = uprightX / upright;
        const char32_t line = x == 0 ? U'▏' : x == cellWidth - 1 ? U'▕' : U'│';
        return {line, freeUpright.dominant()};
    }
    if (areaColours.total() >= minShade) return {U'░', areaColours.dominant()};
    return {};
}

// The art of a cell holding no text and some pixels, its window's blobs
// taken out and its lines classified.
CellArt drawnArt(const Window& w) {
    const EdgeRuns runs = edgeRuns(w);
    if (const std::optional<CellArt> lines = lineArt(w, runs)) return *lines;
    return ownArt(w, runs);
}

bool onGrid(int row, int column) {
    return row >= 1 && row <= screenRows && column >= 1 && column <= screenColumns;
}

bool darkCell(const std::vector<std::uint8_t>& bits, int row, int column) {
    const std::uint8_t* cell = bits.data() + bitmapCell(row, column);
    return std::all_of(cell, cell + cellHeight, [](std::uint8_t b) { return b == 0; });
}

}  // namespace

char32_t cp866Symbol(std::uint8_t byte) {
    // What a PC shows for the control bytes; 0 is blank.
    constexpr std::u32string_view controlSymbols = U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
    if (byte < 0x20) return controlSymbols[byte];
    if (byte == 0x7F) return U'⌂';
    return cp866ToUnicode(byte);
}

CellTrace cellTrace(const ScreenModel& screen, int row, int column) {
    static_assert(std::tuple_size_v<decltype(CellTrace::pixels)> == cellPixels);
    CellTrace trace;
    const std::optional<TextCell>& text = screen.cells[cellIndex(row, column)];
    const GlyphRows* glyph = text ? &cp866Glyph(text->character) : nullptr;
    trace.text = glyph != nullptr;
    for (int dy = 0; dy < cellHeight; ++dy) {
        const int sy = (row - 1) * cellHeight + dy;
        for (int dx = 0; dx < cellWidth; ++dx) {
            const int sx = (column - 1) * cellWidth + dx;
            std::uint8_t pixel = screen.pixels[static_cast<std::size_t>(sy * screenWidth + sx)];
            if (glyph) {
                // What was drawn across the text after it still counts for
                // the cells around: a frame line under a caption goes on as
                // it is.
                const bool ink = ((*glyph)[static_cast<std::size_t>(dy)] & (0x80 >> dx)) != 0;
                if (pixel == (ink ? text->colour : 0)) pixel = 0;
            }
            trace.pixels[static_cast<std::size_t>(dy * cellWidth + dx)] = pixel;
        }
    }
    return trace;
}

CellArt cellArt(const ScreenModel& screen, int row, int column) {
    if (!onGrid(row, column)) return {};
    if (const std::optional<TextCell>& text = screen.cells[cellIndex(row, column)])
        return textArt(*text);
    // A dark cell stays blank whatever lies around it.
    const int left = (column - 1) * cellWidth;
    const int top = (row - 1) * cellHeight;
    bool dark = true;
    for (int y = top; y < top + cellHeight && dark; ++y)
        for (int x = left; x < left + cellWidth; ++x)
            if (screen.pixels[static_cast<std::size_t>(y * screenWidth + x)] != 0) {
                dark = false;
                break;
            }
    if (dark) return {};
    Window w;
    loadFromScreen(w, screen, row, column);
    if (const std::optional<CellArt> blob = takeBlobs(w)) return *blob;
    classify(w);
    return drawnArt(w);
}

CellArt cellArtOfTraces(const ScreenModel& screen, const std::vector<std::uint8_t>& lit,
                        const std::vector<ArtBlob>& blobs, int row, int column) {
    if (const std::optional<TextCell>& text = screen.cells[cellIndex(row, column)])
        return textArt(*text);
    if (darkCell(lit, row, column)) return {};
    if (const std::optional<CellArt> blob = blobArt(blobs, row, column)) return *blob;
    Window w;
    loadFromBitmap(w, screen, lit, row, column);
    takeBlobs(w, blobs);
    classify(w);
    return drawnArt(w);
}

void searchBlobs(BlobSearch& search, int left, int top, int right, int bottom,
                 std::vector<ArtBlob>& found) {
    ScreenGrid grid{search};
    for (int y = std::max(0, top); y <= std::min(screenHeight - 1, bottom); ++y)
        for (int x = std::max(0, left); x <= std::min(screenWidth - 1, right); ++x) {
            if (!bitmapTest(search.lit, x, y) || bitmapTest(search.marks, x, y)) continue;
            if (std::optional<ArtBlob> blob = searchBlob(grid, Point{x, y})) found.push_back(*blob);
        }
}

void clearBlobMarks(BlobSearch& search) {
    if (search.bottom >= 0)
        for (int row = search.top / cellHeight + 1; row <= search.bottom / cellHeight + 1; ++row)
            for (int column = search.left / cellWidth + 1; column <= search.right / cellWidth + 1;
                 ++column)
                std::fill_n(
                    search.marks.begin() + static_cast<std::ptrdiff_t>(bitmapCell(row, column)),
                    cellHeight, std::uint8_t{0});
    search.top = screenHeight;
    search.bottom = -1;
    search.left = screenWidth;
    search.right = -1;
}

}  // namespace af
