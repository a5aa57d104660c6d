#pragma once
// The 640x480 16-colour graphics screen as pure state: the framebuffer of
// colour numbers, the text cursor on 80x30 cells of 8x16 pixels, the text
// colour, the glyph last written into each cell and the cells changed since
// the last present. The presenters (headless PNG, terminal view, window) show
// it; nothing here does I/O.
//
// Every operation takes any int arguments: what lies off the screen is not
// drawn, and colour numbers keep their low four bits, as on the VGA's four
// planes.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "base/display.h"

namespace af {

inline constexpr int screenWidth = 640;
inline constexpr int screenHeight = 480;
inline constexpr int screenColumns = 80;
inline constexpr int screenRows = 30;
inline constexpr int cellCount = screenColumns * screenRows;

// The text glyph a cell shows: a code page 866 byte in a colour, on colour 0.
struct TextCell {
    std::uint8_t character = ' ';
    std::uint8_t colour = 0;
    friend bool operator==(const TextCell&, const TextCell&) = default;
};

// A set of cells by cellIndex with std::bitset's operations, kept in words
// of 64 cells that forEachCell walks: std::bitset offers no such walk, and
// testing all 2400 cells at each walk adds a quarter to a key's frame in the
// terminal view.
struct CellSet {
    static constexpr std::size_t wordBits = 64;
    static constexpr std::size_t wordCount = (cellCount + wordBits - 1) / wordBits;
    // Bit i % 64 of word i / 64 is cell i; the bits past the last cell stay 0,
    // so that whole words compare and count.
    std::array<std::uint64_t, wordCount> words{};

    static constexpr std::size_t size() { return cellCount; }
    // As std::bitset's, out of range throws.
    bool test(std::size_t i) const { return (words[word(i)] >> (i % wordBits) & 1) != 0; }
    CellSet& set(std::size_t i) {
        words[word(i)] |= std::uint64_t{1} << (i % wordBits);
        return *this;
    }
    CellSet& set() {
        words.fill(~std::uint64_t{0});
        words.back() >>= wordCount * wordBits - cellCount;
        return *this;
    }
    CellSet& reset() {
        words.fill(0);
        return *this;
    }
    bool any() const {
        return std::any_of(words.begin(), words.end(), [](std::uint64_t w) { return w != 0; });
    }
    bool none() const { return !any(); }
    std::size_t count() const {
        std::size_t n = 0;
        for (const std::uint64_t w : words) n += static_cast<std::size_t>(std::popcount(w));
        return n;
    }
    bool all() const { return *this == CellSet().set(); }
    CellSet& operator|=(const CellSet& other) {
        for (std::size_t w = 0; w < wordCount; ++w) words[w] |= other.words[w];
        return *this;
    }
    CellSet& operator&=(const CellSet& other) {
        for (std::size_t w = 0; w < wordCount; ++w) words[w] &= other.words[w];
        return *this;
    }
    friend bool operator==(const CellSet&, const CellSet&) = default;

private:
    static std::size_t word(std::size_t i) {
        if (i >= cellCount) throw std::out_of_range("cell index past the screen");
        return i / wordBits;
    }
};

struct ScreenModel {
    // Row-major, screenWidth pixels a line, each a colour number 0-15.
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(screenWidth * screenHeight, 0);
    // Per cell (see cellIndex) the glyph last written there. Lines drawn
    // across a cell keep it; a fillBox or clearScreen that covers the whole
    // cell forgets it; scrolling moves it with the pixels.
    std::array<std::optional<TextCell>, cellCount> cells{};
    // Rows 1-30, columns 1-80; the column is 81 right after a text that
    // filled its row, so that the next text starts on the next row.
    CellPosition cursor{};
    std::uint8_t colour = 15;
    // Cells whose pixels or glyph changed since the presenter last showed
    // them; a new screen has to be shown whole.
    CellSet dirty = CellSet().set();
};

// Index into ScreenModel::cells and ::dirty of an on-screen cell (1-based).
constexpr std::size_t cellIndex(int row, int column) {
    return static_cast<std::size_t>((row - 1) * screenColumns + (column - 1));
}

// Calls visit(row, column) for each cell of `cells`, row by row, at the
// cost of the cells there are: a key's frame touches a few of the 2400.
template <typename Visit>
void forEachCell(const CellSet& cells, Visit visit) {
    for (std::size_t w = 0; w < CellSet::wordCount; ++w)
        for (std::uint64_t bits = cells.words[w]; bits != 0; bits &= bits - 1) {
            const int i = static_cast<int>(w * CellSet::wordBits) + std::countr_zero(bits);
            visit(i / screenColumns + 1, i % screenColumns + 1);
        }
}

// Off-screen pixels read as colour 0.
std::uint8_t pixelAt(const ScreenModel& screen, int x, int y);
// Nothing for a cell without text or off the screen.
std::optional<TextCell> cellAt(const ScreenModel& screen, int row, int column);

void clearScreen(ScreenModel& screen);
// Places the cursor, held on the screen.
void moveCursor(ScreenModel& screen, int row, int column);
void setColour(ScreenModel& screen, int colour);
// Each character paints its whole cell. A text that does not fit the rest of
// the row starts at column 1 of the next row unless the cursor is at column
// 1; a text longer than a row runs on over the next rows. Below row 30 the
// screen scrolls.
void writeText(ScreenModel& screen, std::string_view text);
// writeText, then column 1 of the next row.
void writeLine(ScreenModel& screen, std::string_view text);
// Steps back one cell (to column 80 of the row above from column 1) and
// blanks it; nothing at row 1, column 1.
void rubOut(ScreenModel& screen);
// Up one row of cells (16 pixels); the bottom row comes in blank.
void scrollUp(ScreenModel& screen);

// Bresenham: both ends included.
void drawLine(ScreenModel& screen, int x1, int y1, int x2, int y2, int colour);
void drawFrame(ScreenModel& screen, int x1, int y1, int x2, int y2, int colour);
// Both corners included, in any order.
void fillBox(ScreenModel& screen, int x1, int y1, int x2, int y2, int colour);
// The midpoint circle; radius 0 is the centre pixel, a negative one nothing.
void drawCircle(ScreenModel& screen, int x, int y, int radius, int colour);
// The circle's pixels whose angle lies on the arc running counter-clockwise
// (as seen on the screen, upwards positive) from `from` to `to`, radians
// from the positive x axis. A span of 2*pi or more is the whole circle.
void drawArc(ScreenModel& screen, int x, int y, int radius, int colour, double from, double to);
// Fills the 4-connected area around (x, y) up to pixels of `colour`; a start
// pixel of that colour fills nothing.
void fillArea(ScreenModel& screen, int x, int y, int colour);

}  // namespace af
