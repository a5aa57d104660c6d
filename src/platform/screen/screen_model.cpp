#include "platform/screen/screen_model.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "platform/screen/cp866_font.h"

namespace af {
namespace {

std::uint8_t colourNumber(int colour) {
    return static_cast<std::uint8_t>(colour & 15);
}

bool onScreen(long long x, long long y) {
    return x >= 0 && x < screenWidth && y >= 0 && y < screenHeight;
}

std::size_t pixelIndex(long long x, long long y) {
    return static_cast<std::size_t>(y * screenWidth + x);
}

void markCell(ScreenModel& screen, long long x, long long y) {
    screen.dirty.set(static_cast<std::size_t>((y / glyphHeight) * screenColumns + x / glyphWidth));
}

// Callers have clipped (x, y) to the screen.
void plot(ScreenModel& screen, long long x, long long y, std::uint8_t colour) {
    std::uint8_t& pixel = screen.pixels[pixelIndex(x, y)];
    if (pixel == colour) return;
    pixel = colour;
    markCell(screen, x, y);
}

void plotClipped(ScreenModel& screen, long long x, long long y, std::uint8_t colour) {
    if (onScreen(x, y)) plot(screen, x, y, colour);
}

void setCell(ScreenModel& screen, std::size_t index, std::optional<TextCell> cell) {
    if (screen.cells[index] == cell) return;
    screen.cells[index] = cell;
    screen.dirty.set(index);
}

// A glyph's row of bits (the leftmost pixel the highest bit) as eight
// pixels of colour 1 or 0, the leftmost first in memory: times the ink, the
// row's pixels in one multiplication.
constexpr std::array<std::uint64_t, 256> glyphRowPixels = [] {
    std::array<std::uint64_t, 256> rows{};
    for (unsigned bits = 0; bits < 256; ++bits)
        for (unsigned dx = 0; dx < 8; ++dx)
            if ((bits & (0x80u >> dx)) != 0) rows[bits] |= std::uint64_t{1} << (8 * dx);
    return rows;
}();
static_assert(glyphWidth == 8);
static_assert(std::endian::native == std::endian::little);

// The cursor is on the screen (row 1-30, column 1-80).
void paintCell(ScreenModel& screen, std::optional<TextCell> cell) {
    const int left = (screen.cursor.column - 1) * glyphWidth;
    const int top = (screen.cursor.row - 1) * glyphHeight;
    const GlyphRows& glyph = cp866Glyph(cell ? cell->character : std::uint8_t{' '});
    const std::uint64_t ink = cell ? cell->colour : 0;
    // A row of the glyph at a time, and the cell marked once if any of its
    // pixels changed.
    bool changed = false;
    for (int dy = 0; dy < glyphHeight; ++dy) {
        const std::uint64_t row = glyphRowPixels[glyph[static_cast<std::size_t>(dy)]] * ink;
        std::uint8_t* pixels = &screen.pixels[pixelIndex(left, top + dy)];
        std::uint64_t was;
        std::memcpy(&was, pixels, sizeof was);
        if (was == row) continue;
        std::memcpy(pixels, &row, sizeof row);
        changed = true;
    }
    if (changed) markCell(screen, left, top);
    setCell(screen, cellIndex(screen.cursor.row, screen.cursor.column), cell);
}

void newRow(ScreenModel& screen) {
    screen.cursor.column = 1;
    if (screen.cursor.row < screenRows) {
        ++screen.cursor.row;
    } else {
        scrollUp(screen);
    }
}

}  // namespace

std::uint8_t pixelAt(const ScreenModel& screen, int x, int y) {
    return onScreen(x, y) ? screen.pixels[pixelIndex(x, y)] : std::uint8_t{0};
}

std::optional<TextCell> cellAt(const ScreenModel& screen, int row, int column) {
    if (row < 1 || row > screenRows || column < 1 || column > screenColumns) return std::nullopt;
    return screen.cells[cellIndex(row, column)];
}

void clearScreen(ScreenModel& screen) {
    std::fill(screen.pixels.begin(), screen.pixels.end(), std::uint8_t{0});
    screen.cells.fill(std::nullopt);
    screen.cursor = CellPosition{};
    screen.dirty.set();
}

void moveCursor(ScreenModel& screen, int row, int column) {
    screen.cursor.row = std::clamp(row, 1, screenRows);
    screen.cursor.column = std::clamp(column, 1, screenColumns);
}

void setColour(ScreenModel& screen, int colour) {
    screen.colour = colourNumber(colour);
}

void writeText(ScreenModel& screen, std::string_view text) {
    const std::size_t room = static_cast<std::size_t>(screenColumns + 1 - screen.cursor.column);
    if (text.size() > room && screen.cursor.column > 1) newRow(screen);
    for (const char c : text) {
        if (screen.cursor.column > screenColumns) newRow(screen);
        paintCell(screen, TextCell{static_cast<std::uint8_t>(c), screen.colour});
        ++screen.cursor.column;
    }
}

void writeLine(ScreenModel& screen, std::string_view text) {
    writeText(screen, text);
    newRow(screen);
}

void rubOut(ScreenModel& screen) {
    CellPosition& at = screen.cursor;
    if (at.column > 1) {
        --at.column;
    } else if (at.row > 1) {
        --at.row;
        at.column = screenColumns;
    } else {
        return;
    }
    paintCell(screen, std::nullopt);
}

void scrollUp(ScreenModel& screen) {
    const std::size_t rowPixels = static_cast<std::size_t>(screenWidth * glyphHeight);
    std::memmove(screen.pixels.data(), screen.pixels.data() + rowPixels,
                 screen.pixels.size() - rowPixels);
    std::fill(screen.pixels.end() - static_cast<std::ptrdiff_t>(rowPixels), screen.pixels.end(),
              std::uint8_t{0});
    std::move(screen.cells.begin() + screenColumns, screen.cells.end(), screen.cells.begin());
    std::fill(screen.cells.end() - screenColumns, screen.cells.end(), std::nullopt);
    screen.dirty.set();
}

namespace {

// (2 * t * minorSteps + steps) / (2 * steps), rounded down: the minor offset
// at step t, halves away from the start. Ints' differences are below 2^32,
// so t * minorSteps fits 64 unsigned bits and its remainder doubled does too.
long long nearestOffset(long long t, long long minorSteps, long long steps) {
    const auto product = static_cast<std::uint64_t>(t) * static_cast<std::uint64_t>(minorSteps);
    const auto divisor = static_cast<std::uint64_t>(steps);
    const std::uint64_t remainder = product % divisor;
    return static_cast<long long>(product / divisor + (2 * remainder >= divisor ? 1 : 0));
}

}  // namespace

void drawLine(ScreenModel& screen, int x1, int y1, int x2, int y2, int colour) {
    const std::uint8_t ink = colourNumber(colour);
    const long long dx = static_cast<long long>(x2) - x1;
    const long long dy = static_cast<long long>(y2) - y1;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const long long steps = std::max(std::llabs(dx), std::llabs(dy));
    if (steps == 0) {
        plotClipped(screen, x1, y1, ink);
        return;
    }
    const long long majorStart = xMajor ? x1 : y1;
    const long long minorStart = xMajor ? y1 : x1;
    const long long majorSign = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const long long minorSign = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const long long minorSteps = std::llabs(xMajor ? dy : dx);
    const long long majorEnd = (xMajor ? screenWidth : screenHeight) - 1;
    // Only the steps whose major coordinate is on the screen can show, so a
    // line of any length costs at most one screen width.
    long long first = 0;
    long long last = steps;
    if (majorSign > 0) {
        first = std::max(first, -majorStart);
        last = std::min(last, majorEnd - majorStart);
    } else {
        first = std::max(first, majorStart - majorEnd);
        last = std::min(last, majorStart);
    }
    for (long long t = first; t <= last; ++t) {
        // The pixel nearest the true line at this step, halves rounded away
        // from the start: the pixels Bresenham's error term picks.
        const long long offset = nearestOffset(t, minorSteps, steps);
        const long long major = majorStart + majorSign * t;
        const long long minor = minorStart + minorSign * offset;
        if (xMajor)
            plotClipped(screen, major, minor, ink);
        else
            plotClipped(screen, minor, major, ink);
    }
}

void drawFrame(ScreenModel& screen, int x1, int y1, int x2, int y2, int colour) {
    drawLine(screen, x1, y1, x2, y1, colour);
    drawLine(screen, x2, y1, x2, y2, colour);
    drawLine(screen, x2, y2, x1, y2, colour);
    drawLine(screen, x1, y2, x1, y1, colour);
}

void fillBox(ScreenModel& screen, int x1, int y1, int x2, int y2, int colour) {
    const std::uint8_t ink = colourNumber(colour);
    const int left = std::max(std::min(x1, x2), 0);
    const int right = std::min(std::max(x1, x2), screenWidth - 1);
    const int top = std::max(std::min(y1, y2), 0);
    const int bottom = std::min(std::max(y1, y2), screenHeight - 1);
    if (left > right || top > bottom) return;
    // Each row's span a cell's width at a time: a whole cell's width of
    // pixels compared and written at once, the partial cells at the ends
    // pixel by pixel. The cells where a pixel differed are gathered for a
    // band of 16 rows and marked once (a whole-screen fill marks each cell
    // once, not once for each of its rows).
    static_assert(glyphWidth == sizeof(std::uint64_t));
    static_assert(screenColumns <= 2 * 64);
    const std::uint64_t inkRow = std::uint64_t{ink} * 0x0101010101010101;
    const int firstColumn0 = left / glyphWidth;  // columns from 0
    const int lastColumn0 = right / glyphWidth;
    const int firstWhole = (left + glyphWidth - 1) / glyphWidth;
    const int endWhole = (right + 1) / glyphWidth;
    const auto fillPart = [ink](std::uint8_t* from, std::uint8_t* to) {
        const bool differs = std::any_of(from, to, [ink](std::uint8_t p) { return p != ink; });
        if (differs) std::fill(from, to, ink);
        return differs;
    };
    for (int bandTop = top; bandTop <= bottom;) {
        const int bandBottom = std::min(bottom, (bandTop / glyphHeight + 1) * glyphHeight - 1);
        std::array<std::uint64_t, 2> changed{};
        const auto change = [&changed](int column0) {
            changed[static_cast<std::size_t>(column0 / 64)] |= std::uint64_t{1} << (column0 % 64);
        };
        for (int y = bandTop; y <= bandBottom; ++y) {
            std::uint8_t* line = &screen.pixels[pixelIndex(0, y)];
            if (firstWhole > endWhole) {  // the box lies within one cell's width
                if (fillPart(line + left, line + right + 1)) change(firstColumn0);
                continue;
            }
            if (firstWhole != firstColumn0 && fillPart(line + left, line + firstWhole * glyphWidth))
                change(firstColumn0);
            for (int column0 = firstWhole; column0 < endWhole; ++column0) {
                std::uint8_t* cell = line + column0 * glyphWidth;
                std::uint64_t row;
                std::memcpy(&row, cell, sizeof row);
                if (row == inkRow) continue;
                std::memcpy(cell, &inkRow, sizeof inkRow);
                change(column0);
            }
            if (endWhole <= lastColumn0 && fillPart(line + endWhole * glyphWidth, line + right + 1))
                change(lastColumn0);
        }
        const std::size_t bandStart =
            static_cast<std::size_t>(bandTop / glyphHeight) * screenColumns;
        for (std::size_t half = 0; half < changed.size(); ++half)
            for (std::uint64_t bits = changed[half]; bits != 0; bits &= bits - 1)
                screen.dirty.set(bandStart + half * 64 +
                                 static_cast<std::size_t>(std::countr_zero(bits)));
        bandTop = bandBottom + 1;
    }
    // Cells the box covers whole (columns firstWhole to endWhole - 1 from 0)
    // no longer show their glyph.
    const int firstRow = (top + glyphHeight - 1) / glyphHeight + 1;
    const int lastRow = (bottom + 1) / glyphHeight;
    for (int row = firstRow; row <= lastRow; ++row)
        for (int column = firstWhole + 1; column <= endWhole; ++column)
            setCell(screen, cellIndex(row, column), std::nullopt);
}

namespace {

// Calls visit(dx, dy) for the on-screen pixels of the midpoint circle, as
// offsets from the centre (dy downwards). The midpoint algorithm keeps, in
// the octant from the top towards the right, for each x the largest y with
// 4x^2 + (2y-1)^2 < 4r^2, as long as x <= y; computing that y directly lets
// each octant be walked over the screen's span only, whatever the radius.
template <typename Visit>
void forEachCirclePixel(int cx, int cy, int radius, Visit visit) {
    if (radius < 0) return;
    if (radius == 0) {
        if (onScreen(cx, cy)) visit(0LL, 0LL);
        return;
    }
    // 4r^2 with r below 2^31 fits 64 unsigned bits, and so does every square
    // below it.
    const std::uint64_t r2x4 = 4 * static_cast<std::uint64_t>(radius) * radius;
    // The octant's y for x (0 <= x <= radius), if x is still in the octant.
    const auto octantY = [&](long long x) -> std::optional<long long> {
        const auto ux = static_cast<std::uint64_t>(x);
        if (4 * ux * ux >= r2x4) return std::nullopt;
        const std::uint64_t bound = r2x4 - 4 * ux * ux - 1;  // (2y-1)^2 may not pass it
        // The square root rounded down; what the double misses, the steps
        // take back, and roots stay below 2^32.
        constexpr std::uint64_t rootLimit = 0xFFFFFFFF;
        std::uint64_t q =
            std::min(static_cast<std::uint64_t>(std::sqrt(static_cast<double>(bound))), rootLimit);
        while (q * q > bound) --q;
        while (q < rootLimit && (q + 1) * (q + 1) <= bound) ++q;
        const auto y = static_cast<long long>((q + 1) / 2);
        if (x > y) return std::nullopt;
        return y;
    };
    // The eight reflections: (sx * a, sy * b) where (a, b) is (x, y) or (y, x).
    struct Reflection {
        int sx, sy;
        bool swap;
    };
    constexpr Reflection reflections[] = {
        {1, 1, false}, {-1, 1, false}, {1, -1, false}, {-1, -1, false},
        {1, 1, true},  {-1, 1, true},  {1, -1, true},  {-1, -1, true},
    };
    for (const Reflection& f : reflections) {
        // x runs along the screen axis it is reflected onto.
        const long long centre = f.swap ? cy : cx;
        const long long extent = f.swap ? screenHeight : screenWidth;
        const int sign = f.swap ? f.sy : f.sx;
        long long first = sign > 0 ? -centre : centre - (extent - 1);
        long long last = sign > 0 ? extent - 1 - centre : centre;
        first = std::max(first, 0LL);
        last = std::min(last, static_cast<long long>(radius));
        for (long long x = first; x <= last; ++x) {
            const std::optional<long long> y = octantY(x);
            if (!y) continue;
            const long long dx = f.sx * (f.swap ? *y : x);
            const long long dy = f.sy * (f.swap ? x : *y);
            if (onScreen(cx + dx, cy + dy)) visit(dx, dy);
        }
    }
}

double normalAngle(double a) {
    constexpr double turn = 2 * std::numbers::pi;
    // Within a turn either way the remainder is the angle itself, as fmod
    // would give it.
    if (!(a >= -turn && a < turn)) a = std::fmod(a, turn);
    return a < 0 ? a + turn : a;
}

// The cosine and sine of an arc's end, for ends up to a million radians
// out. Only which side of the end's ray a pixel lies on is taken from them,
// and only for pixels more than a hair off the ray (see drawArc), so these
// need not be the last bit of the maths library's; worked out here, the
// lamp's arcs on the main screen bring none of that library's code and
// tables into a start. The angle is brought within an eighth of a turn of
// a quarter turn's multiple (pi/2 in three parts, so that each product with
// the multiple is exact), then the series are summed, their next terms
// below 1e-19.
struct Direction {
    double x = 1, y = 0;
};

Direction endDirection(double a) {
    constexpr double quarterParts[] = {1.57079632673412561417e+00, 6.07710050630396597660e-11,
                                       2.02226624871116645580e-21};
    constexpr double quartersPerRadian = 2 / std::numbers::pi;
    const auto k = static_cast<long long>(a * quartersPerRadian + (a < 0 ? -0.5 : 0.5));
    double r = a;
    for (const double part : quarterParts) r -= static_cast<double>(k) * part;
    const double r2 = r * r;
    // r (1 - r^2/(2*3) (1 - r^2/(4*5) (...))) to r^17, and
    // 1 - r^2/(1*2) (1 - r^2/(3*4) (...)) to r^18.
    double sine = 1;
    for (int n = 16; n >= 2; n -= 2) sine = 1 - sine * r2 / (n * (n + 1));
    sine *= r;
    double cosine = 1;
    for (int n = 17; n >= 1; n -= 2) cosine = 1 - cosine * r2 / (n * (n + 1));
    switch (k & 3) {
        case 0:
            return {cosine, sine};
        case 1:
            return {-sine, cosine};
        case 2:
            return {-cosine, -sine};
        default:
            return {sine, -cosine};
    }
}

}  // namespace

void drawCircle(ScreenModel& screen, int x, int y, int radius, int colour) {
    const std::uint8_t ink = colourNumber(colour);
    forEachCirclePixel(x, y, radius,
                       [&](long long dx, long long dy) { plot(screen, x + dx, y + dy, ink); });
}

void drawArc(ScreenModel& screen, int x, int y, int radius, int colour, double from, double to) {
    if (!std::isfinite(from) || !std::isfinite(to)) return;
    const std::uint8_t ink = colourNumber(colour);
    const bool whole = to - from >= 2 * std::numbers::pi;
    const double sweep = normalAngle(to - from);
    // Whether a pixel's angle, counter-clockwise from `from`, is at most the
    // sweep. Screen y runs down, angles count upwards.
    const auto onArcByAngle = [&](double vx, double vy) {
        return normalAngle(std::atan2(vy, vx) - from) <= sweep;
    };
    // Most pixels lie well off both ends of the arc, and there the side of
    // each end's ray they lie on decides: the angle itself is worked out
    // only within a hair of an end (1e-6 radians, where the rounding of the
    // angle's arithmetic stays below 1e-9 for ends of up to a million
    // radians), so every pixel is decided as the angle decides it.
    constexpr double hair = 1e-6;
    const bool byRays = std::abs(from) <= 1e6 && std::abs(to) <= 1e6;
    const Direction start = byRays ? endDirection(from) : Direction{};
    const Direction end = byRays ? endDirection(from + sweep) : Direction{};
    const bool narrow = sweep <= std::numbers::pi;
    forEachCirclePixel(x, y, radius, [&](long long dx, long long dy) {
        const auto vx = static_cast<double>(dx);
        const auto vy = static_cast<double>(-dy);
        bool on = whole;
        if (!on) {
            // The sine of the angle from each end, times the pixel's distance.
            const double fromStart = start.x * vy - start.y * vx;
            const double fromEnd = end.x * vy - end.y * vx;
            const double limit = hair * hair * (vx * vx + vy * vy);
            if (!byRays || fromStart * fromStart <= limit || fromEnd * fromEnd <= limit)
                on = onArcByAngle(vx, vy);
            else if (narrow)
                on = fromStart > 0 && fromEnd < 0;  // left of the start, right of the end
            else
                on = !(fromEnd > 0 && fromStart < 0);  // not in the gap, which is narrow
        }
        if (on) plot(screen, x + dx, y + dy, ink);
    });
}

void fillArea(ScreenModel& screen, int x, int y, int colour) {
    const std::uint8_t ink = colourNumber(colour);
    if (!onScreen(x, y) || screen.pixels[pixelIndex(x, y)] == ink) return;
    const auto open = [&](int px, int py) { return screen.pixels[pixelIndex(px, py)] != ink; };
    // Span fill with an explicit stack of seeds: a screen-sized area must not
    // run the call stack out.
    struct Seed {
        int x, y;
    };
    std::vector<Seed> seeds{{x, y}};
    while (!seeds.empty()) {
        const Seed seed = seeds.back();
        seeds.pop_back();
        if (!open(seed.x, seed.y)) continue;
        int left = seed.x;
        while (left > 0 && open(left - 1, seed.y)) --left;
        int right = seed.x;
        while (right < screenWidth - 1 && open(right + 1, seed.y)) ++right;
        for (int px = left; px <= right; ++px) plot(screen, px, seed.y, ink);
        for (const int ny : {seed.y - 1, seed.y + 1}) {
            if (ny < 0 || ny >= screenHeight) continue;
            bool inRun = false;
            for (int px = left; px <= right; ++px) {
                const bool o = open(px, ny);
                if (o && !inRun) seeds.push_back({px, ny});
                inRun = o;
            }
        }
    }
}

}  // namespace af
