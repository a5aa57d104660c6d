#include "platform/cell_art.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "base/cp866.h"
#include "platform/cp866_font.h"
#include "platform/vga_palette.h"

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
constexpr int windowSize = windowWidth * windowHeight;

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
constexpr int bundleGap = 1;
// A line reaching this far into a cell is no corner's overhang.
constexpr int overhangLimit = 10;

constexpr int minBlobSide = 3;
constexpr int maxBlobSide = 12;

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

struct Window {
    // Colour numbers; 0 also for a text's own glyph, off the screen and
    // where a blob was.
    std::array<std::uint8_t, windowSize> colour{};
    std::bitset<windowSize> text;        // under a text cell
    std::bitset<windowSize> horizontal;  // part of a horizontal line
    std::bitset<windowSize> vertical;

    static bool inside(int x, int y) {
        return x >= 0 && x < windowWidth && y >= 0 && y < windowHeight;
    }
    static std::size_t index(int x, int y) { return static_cast<std::size_t>(y * windowWidth + x); }
    std::uint8_t at(int x, int y) const {
        return inside(x, y) ? colour[index(x, y)] : std::uint8_t{0};
    }
    bool lit(int x, int y) const { return at(x, y) != 0; }
    bool underText(int x, int y) const { return inside(x, y) && text[index(x, y)]; }
    bool h(int x, int y) const { return inside(x, y) && horizontal[index(x, y)]; }
    bool v(int x, int y) const { return inside(x, y) && vertical[index(x, y)]; }
};

Window load(const ScreenModel& screen, int row, int column) {
    Window w;
    for (int r = row - artReachRows; r <= row + artReachRows; ++r) {
        for (int c = column - artReachColumns; c <= column + artReachColumns; ++c) {
            if (r < 1 || r > screenRows || c < 1 || c > screenColumns) continue;
            const CellTrace trace = cellTrace(screen, r, c);
            const int wx = marginX + (c - column) * cellWidth;
            const int wy = marginY + (r - row) * cellHeight;
            for (int dy = 0; dy < cellHeight; ++dy)
                for (int dx = 0; dx < cellWidth; ++dx) {
                    const std::size_t i = Window::index(wx + dx, wy + dy);
                    w.colour[i] = trace.pixels[static_cast<std::size_t>(dy * cellWidth + dx)];
                    if (trace.text) w.text.set(i);
                }
        }
    }
    return w;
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

// Takes the small isolated blobs out of the window; the art of the one whose
// centre lies in the cell, if there is one.
std::optional<CellArt> takeBlobs(Window& w) {
    std::optional<CellArt> inCell;
    std::bitset<windowSize> seen;
    std::vector<std::size_t> members;
    for (std::size_t start = 0; start < static_cast<std::size_t>(windowSize); ++start) {
        if (w.colour[start] == 0 || seen[start]) continue;
        members.assign(1, start);
        seen.set(start);
        int left = windowWidth, right = -1, top = windowHeight, bottom = -1;
        bool clipped = false;
        ColourCount colours;
        for (std::size_t next = 0; next < members.size(); ++next) {
            const int x = static_cast<int>(members[next] % windowWidth);
            const int y = static_cast<int>(members[next] / windowWidth);
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            colours.add(w.colour[members[next]]);
            // Part of it may lie outside the window.
            if (x == 0 || y == 0 || x == windowWidth - 1 || y == windowHeight - 1) clipped = true;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    if (!w.lit(x + dx, y + dy)) continue;
                    const std::size_t i = Window::index(x + dx, y + dy);
                    if (seen[i]) continue;
                    seen.set(i);
                    members.push_back(i);
                }
        }
        const int width = right - left + 1;
        const int height = bottom - top + 1;
        const int area = width * height;
        const int count = static_cast<int>(members.size());
        const bool blob = !clipped && width >= minBlobSide && height >= minBlobSide &&
                          width <= maxBlobSide && height <= maxBlobSide &&
                          std::max(width, height) <= 2 * std::min(width, height) &&
                          2 * count >= area;
        if (!blob) continue;
        for (const std::size_t i : members) w.colour[i] = 0;
        const int centreX = (left + right) / 2;
        const int centreY = (top + bottom) / 2;
        if (columnOffset(centreX) == 0 && rowOffset(centreY) == 0)
            inCell = CellArt{count == area ? U'■' : U'●', colours.dominant()};
    }
    return inCell;
}

// Marks the pixels of horizontal and vertical lines: long enough in their
// direction, in a bundle thin enough across it. A filled area is neither.
void classify(Window& w) {
    std::array<std::uint8_t, windowSize> along{};
    std::array<std::uint8_t, windowSize> down{};
    // A horizontal run that ends at text beside it goes on under it, as it
    // did before the text cut it: long enough, however little of it shows.
    // Not so upwards: a line along the top of a row of text would turn into
    // joints.
    const auto runLength = [](int from, int end, bool intoText, int minimum) {
        return static_cast<std::uint8_t>(intoText ? std::max(end - from, minimum) : end - from);
    };
    for (int y = 0; y < windowHeight; ++y)
        for (int x = 0; x < windowWidth;) {
            if (!w.lit(x, y)) {
                ++x;
                continue;
            }
            int end = x;
            while (w.lit(end, y)) ++end;
            const bool intoText = w.underText(x - 1, y) || w.underText(end, y);
            for (int i = x; i < end; ++i)
                along[Window::index(i, y)] = runLength(x, end, intoText, minHorizontalRun);
            x = end;
        }
    for (int x = 0; x < windowWidth; ++x)
        for (int y = 0; y < windowHeight;) {
            if (!w.lit(x, y)) {
                ++y;
                continue;
            }
            int end = y;
            while (w.lit(x, end)) ++end;
            for (int i = y; i < end; ++i)
                down[Window::index(x, i)] = static_cast<std::uint8_t>(end - y);
            y = end;
        }

    // Candidates in groups across the line's direction, a pixel's gap
    // allowed; a group no thicker than a bundle is a line.
    const auto group = [](int length, auto candidate, int maxExtent, auto mark) {
        int first = -1;
        int last = -1;
        const auto close = [&] {
            if (first >= 0 && last - first + 1 <= maxExtent)
                for (int i = first; i <= last; ++i)
                    if (candidate(i)) mark(i);
        };
        for (int i = 0; i < length; ++i) {
            if (!candidate(i)) continue;
            if (first >= 0 && i - last > bundleGap + 1) {
                close();
                first = -1;
            }
            if (first < 0) first = i;
            last = i;
        }
        close();
    };
    for (int x = 0; x < windowWidth; ++x)
        group(
            windowHeight, [&](int y) { return along[Window::index(x, y)] >= minHorizontalRun; },
            maxBundleThickness, [&](int y) { w.horizontal.set(Window::index(x, y)); });
    for (int y = 0; y < windowHeight; ++y)
        group(
            windowWidth, [&](int x) { return down[Window::index(x, y)] >= minVerticalRun; },
            maxBundleWidth, [&](int x) { w.vertical.set(Window::index(x, y)); });
}

// A bundle of line pixels crossing one boundary between two cells: window
// rows lo-hi of a vertical boundary, or columns of a horizontal one.
struct Run {
    int lo = 0;
    int hi = 0;
    int lines = 0;
    int owner = 0;  // offset of the cell row (or column) holding its middle
};

template <typename Crosses, typename OwnerOf>
std::vector<Run> runsOf(int length, Crosses crosses, OwnerOf ownerOf) {
    std::vector<Run> runs;
    for (int i = 0; i < length; ++i) {
        if (!crosses(i)) continue;
        if (!runs.empty() && i - runs.back().hi <= bundleGap + 1) {
            runs.back().hi = i;
            ++runs.back().lines;
        } else {
            runs.push_back(Run{i, i, 1, 0});
        }
    }
    for (Run& run : runs) run.owner = ownerOf((run.lo + run.hi) / 2);
    return runs;
}

// Horizontal lines crossing between window columns x and x + 1. A line that
// runs up to text goes on under it, as it did before the text covered it.
std::vector<Run> runsAcross(const Window& w, int x) {
    return runsOf(
        windowHeight,
        [&](int y) {
            const bool a = w.h(x, y);
            const bool b = w.h(x + 1, y);
            return (a && (b || w.underText(x + 1, y))) || (b && w.underText(x, y));
        },
        rowOffset);
}

// Vertical lines crossing between window rows y and y + 1.
std::vector<Run> runsDown(const Window& w, int y) {
    return runsOf(
        windowWidth,
        [&](int x) {
            const bool a = w.v(x, y);
            const bool b = w.v(x, y + 1);
            return (a && (b || w.underText(x, y + 1))) || (b && w.underText(x, y));
        },
        columnOffset);
}

bool within(int i, const std::vector<Run>& runs) {
    return std::any_of(runs.begin(), runs.end(),
                       [&](const Run& r) { return i >= r.lo && i <= r.hi; });
}

bool within(int i, const std::vector<Run>& runs, int owner) {
    return std::any_of(runs.begin(), runs.end(),
                       [&](const Run& r) { return r.owner == owner && i >= r.lo && i <= r.hi; });
}

// Whether what a run's line reaches on one side of its boundary is only the
// corner of a perpendicular bundle that the cell across owns: every pixel of
// it lies in that bundle's runs, none in runs of this side. `reach` holds the
// positions across the perpendicular bundles; empty (text on that side)
// never is an overhang.
template <std::size_t N>
bool overhang(const std::optional<std::bitset<N>>& reach, const std::vector<Run>& perpendicular,
              int across, int side) {
    if (!reach || reach->none()) return false;
    for (std::size_t i = 0; i < N; ++i) {
        if (!(*reach)[i]) continue;
        const int at = static_cast<int>(i);
        if (!within(at, perpendicular, across) || within(at, perpendicular, side)) return false;
    }
    return true;
}

// The columns a horizontal run's line covers walking from boundary column x
// by `step`; nothing when it goes on past the overhang limit.
std::optional<std::bitset<windowWidth>> reachAcross(const Window& w, const Run& run, int x,
                                                    int step) {
    std::bitset<windowWidth> reach;
    for (int y = run.lo; y <= run.hi; ++y) {
        int n = 0;
        for (int i = x; w.h(i, y); i += step) {
            reach.set(static_cast<std::size_t>(i));
            if (++n >= overhangLimit) return std::nullopt;
        }
    }
    return reach;
}

std::optional<std::bitset<windowHeight>> reachDown(const Window& w, const Run& run, int y,
                                                   int step) {
    std::bitset<windowHeight> reach;
    for (int x = run.lo; x <= run.hi; ++x) {
        int n = 0;
        for (int i = y; w.v(x, i); i += step) {
            reach.set(static_cast<std::size_t>(i));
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

char32_t nearestBlock(const std::bitset<cellPixels>& area) {
    char32_t best = U' ';
    int bestMismatch = cellPixels + 1;
    const int lit = static_cast<int>(area.count());
    for (const BlockShape& shape : blockShapes) {
        int inside = 0;
        for (int y = shape.y0; y < shape.y1; ++y)
            for (int x = shape.x0; x < shape.x1; ++x)
                inside += area[static_cast<std::size_t>(y * cellWidth + x)];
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

CellArt drawnArt(const ScreenModel& screen, int row, int column) {
    Window w = load(screen, row, column);
    if (const std::optional<CellArt> blob = takeBlobs(w)) return *blob;
    classify(w);

    const int leftX = marginX - 1;
    const int rightX = marginX + cellWidth - 1;
    const int topY = marginY - 1;
    const int bottomY = marginY + cellHeight - 1;
    const std::vector<Run> leftRuns = runsAcross(w, leftX);
    const std::vector<Run> rightRuns = runsAcross(w, rightX);
    const std::vector<Run> topRuns = runsDown(w, topY);
    const std::vector<Run> bottomRuns = runsDown(w, bottomY);
    std::vector<Run> acrossRuns = leftRuns;
    acrossRuns.insert(acrossRuns.end(), rightRuns.begin(), rightRuns.end());
    std::vector<Run> downRuns = topRuns;
    downRuns.insert(downRuns.end(), bottomRuns.begin(), bottomRuns.end());

    ColourCount lineColours;
    // `before` is the offset of the cell left of (or above) the boundary.
    const auto sideAcross = [&](const std::vector<Run>& runs, int x, int before) {
        Side side;
        for (const Run& run : runs) {
            if (run.owner != 0) continue;
            if (overhang(reachAcross(w, run, x, -1), downRuns, before + 1, before) ||
                overhang(reachAcross(w, run, x + 1, +1), downRuns, before, before + 1))
                continue;
            side.present = true;
            side.doubled = side.doubled || run.lines >= 2;
            for (int y = run.lo; y <= run.hi; ++y) {
                lineColours.add(w.at(x, y));
                lineColours.add(w.at(x + 1, y));
            }
        }
        return side;
    };
    const auto sideDown = [&](const std::vector<Run>& runs, int y, int before) {
        Side side;
        for (const Run& run : runs) {
            if (run.owner != 0) continue;
            if (overhang(reachDown(w, run, y, -1), acrossRuns, before + 1, before) ||
                overhang(reachDown(w, run, y + 1, +1), acrossRuns, before, before + 1))
                continue;
            side.present = true;
            side.doubled = side.doubled || run.lines >= 2;
            for (int x = run.lo; x <= run.hi; ++x) {
                lineColours.add(w.at(x, y));
                lineColours.add(w.at(x, y + 1));
            }
        }
        return side;
    };
    const Side left = sideAcross(leftRuns, leftX, -1);
    const Side right = sideAcross(rightRuns, rightX, 0);
    const Side up = sideDown(topRuns, topY, -1);
    const Side down = sideDown(bottomRuns, bottomY, 0);
    if (left.present || right.present || up.present || down.present)
        return {boxCharacter(up, down, left, right), lineColours.brightestStrong()};

    // No line crosses an edge: what the cell holds by itself. Pixels of
    // lines across its edges belong to the cells that show those lines.
    std::bitset<cellPixels> area;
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
            if ((h && within(y, acrossRuns)) || (v && within(x, downRuns))) continue;
            area.set(static_cast<std::size_t>(dy * cellWidth + dx));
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
    if (row < 1 || row > screenRows || column < 1 || column > screenColumns) return {};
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
    return drawnArt(screen, row, column);
}

}  // namespace af
