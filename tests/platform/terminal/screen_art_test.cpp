// The art kept from present to present (ScreenArt) against the art worked
// out afresh, and the art of random drawings against the art the rules gave
// before the shortcuts: the shortcuts may change how fast the art comes,
// never what it is.

#include "platform/terminal/screen_art.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/cp866.h"
#include "platform/screen/graphics_display.h"
#include "screen/field_layout.h"
#include "screen/main_screen.h"

namespace af {
namespace {

// xorshift64: the same drawings on every machine.
struct Random {
    std::uint64_t state;
    std::uint64_t next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
    int in(int low, int high) {
        return low + static_cast<int>(next() % static_cast<std::uint64_t>(high - low + 1));
    }
};

// One drawing operation of the screen's kinds: anywhere and large, or near
// (x, y) and small (blobs, dots, short lines, a box moved: what a key does).
// Each number is drawn in a statement of its own, since the order in which
// a call's arguments are worked out is the compiler's: the order here is
// the one the recorded drawings were made in.
void draw(ScreenModel& s, Random& r, bool small) {
    const int x = r.in(-10, 650);
    const int y = r.in(-10, 490);
    const int colour = r.in(0, 3) == 0 ? 0 : r.in(1, 15);
    if (small) {
        switch (r.in(0, 5)) {
            case 0: {
                const int h = r.in(2, 13);
                fillBox(s, x, y, x + r.in(2, 13), y + h, colour);
                break;
            }
            case 1: {
                const int h = r.in(0, 12);
                fillBox(s, x, y, x + r.in(0, 12), y + h, 0);
                break;
            }
            case 2:
                drawLine(s, x, y, x, y, colour);
                break;
            case 3: {
                const int w = r.in(2, 8);
                const int h = r.in(2, 8);
                fillBox(s, x, y, x + w, y + h, 0);
                fillBox(s, x, y + r.in(-20, 20), x + w, y + h, colour);
                break;
            }
            case 4:
                drawCircle(s, x, y, r.in(1, 5), colour);
                fillArea(s, x, y, colour);
                break;
            default: {
                const int dy = r.in(-3, 3);
                drawLine(s, x, y, x + r.in(-12, 12), y + dy, colour);
                break;
            }
        }
        return;
    }
    switch (r.in(0, 7)) {
        case 0:
            drawLine(s, x, y, x + r.in(-80, 80), y, colour);
            break;
        case 1:
            drawLine(s, x, y, x, y + r.in(-80, 80), colour);
            break;
        case 2: {
            const int y2 = r.in(-10, 490);
            drawLine(s, x, y, r.in(-10, 650), y2, colour);
            break;
        }
        case 3: {
            const int h = r.in(2, 70);
            drawFrame(s, x, y, x + r.in(2, 90), y + h, colour);
            break;
        }
        case 4: {
            const int w = r.in(8, 90);
            const int h = r.in(8, 70);
            drawFrame(s, x, y, x + w, y + h, 15);
            drawFrame(s, x + 1, y + 1, x + w - 1, y + h - 1, 7);
            break;
        }
        case 5: {
            const int h = r.in(0, 40);
            fillBox(s, x, y, x + r.in(0, 40), y + h, colour);
            break;
        }
        case 6:
            drawCircle(s, x, y, r.in(0, 10), colour);
            break;
        default: {
            const int column = r.in(1, 80);
            moveCursor(s, r.in(1, 30), column);
            setColour(s, colour);
            std::string text;
            for (int i = r.in(1, 6); i > 0; --i) text += static_cast<char>(r.in(32, 255));
            writeText(s, text);
            break;
        }
    }
}

std::string describe(const CellArt& art) {
    return "U+" + std::to_string(static_cast<std::uint32_t>(art.character)) + " in " +
           std::to_string(art.colour);
}

// Brings the kept art up to date with the screen (its dirty cells the
// change) and checks it against the art worked out afresh.
void expectKeptAsFresh(const ScreenModel& screen, ScreenArt& kept, const std::string& what) {
    updateScreenArt(kept, screen, screen.dirty);
    ScreenArt fresh;
    updateScreenArt(fresh, screen, CellSet().set());
    for (int row = 1; row <= screenRows; ++row)
        for (int column = 1; column <= screenColumns; ++column) {
            const std::size_t i = cellIndex(row, column);
            ASSERT_EQ(kept.art[i], fresh.art[i])
                << what << ": row " << row << ", column " << column << ": kept "
                << describe(kept.art[i]) << ", afresh " << describe(fresh.art[i]);
        }
}

// Checks the kept art at every present, with the display's own dirty cells,
// and notes when each came.
class KeptArt final : public Presenter {
public:
    void present(const ScreenModel& screen) override {
        expectKeptAsFresh(screen, kept, when);
        presented.push_back(when);
    }
    KeyRead readKey(KeyWait) override { return {KeyReadStatus::none, {}}; }
    void notify(std::string_view) override {}

    ScreenArt kept;
    std::string when;
    std::vector<std::string> presented;
};

TEST(ScreenArt, KeptThroughTheKeysOfTheMainScreen) {
    struct Case {
        const char* name;
        std::function<void(GraphicsDisplay&)> change;
    };
    const auto marker = [](GraphicsDisplay& d, int row, Colour colour) {
        drawRowMarker(d, row, colour);
    };
    const Case cases[] = {
        {"the marker drawn", [&](GraphicsDisplay& d) { marker(d, 1, Colour::lightGreen); }},
        {"the marker moved down",
         [&](GraphicsDisplay& d) {
             marker(d, 1, Colour::black);
             marker(d, 2, Colour::lightGreen);
         }},
        {"the marker moved up",
         [&](GraphicsDisplay& d) {
             marker(d, 2, Colour::black);
             marker(d, 1, Colour::lightGreen);
         }},
        {"the marker erased", [&](GraphicsDisplay& d) { marker(d, 1, Colour::black); }},
        {"the lamp on", [](GraphicsDisplay& d) { drawCleverLamp(d, true); }},
        {"the lamp off", [](GraphicsDisplay& d) { drawCleverLamp(d, false); }},
        {"a heading red",
         [](GraphicsDisplay& d) {
             d.moveCursor(8, 5);
             d.setColour(Colour::red);
             d.writeText("D");
         }},
        {"a digit typed",
         [](GraphicsDisplay& d) {
             d.moveCursor(8, 6);
             d.setColour(Colour::white);
             d.writeText("5");
         }},
        {"the marker against the frame",
         [](GraphicsDisplay& d) { d.fillBox(121, 118, 126, 123, Colour::lightGreen); }},
        {"a dot beside the frame",
         [](GraphicsDisplay& d) { d.fillBox(122, 140, 122, 140, Colour::yellow); }},
        {"a line across captions and a frame",
         [](GraphicsDisplay& d) { d.drawLine(0, 120, 200, 120, Colour::yellow); }},
        {"the menu panel cleared", [](GraphicsDisplay& d) { clearMenuPanel(d); }},
        {"the menu panel back", [](GraphicsDisplay& d) { redrawMenuPanel(d, true); }},
        {"the screen cleared", [](GraphicsDisplay& d) { d.clearScreen(); }},
        {"the main screen again", [](GraphicsDisplay& d) { drawMainScreen(d); }},
    };
    auto presenter = std::make_unique<KeptArt>();
    KeptArt& checked = *presenter;
    GraphicsDisplay display{std::move(presenter)};
    display.enterGraphicsMode();
    drawMainScreen(display);
    checked.when = "the main screen";
    display.pollKey();
    std::vector<std::string> changes{checked.when};
    for (const Case& c : cases) {
        c.change(display);
        checked.when = c.name;
        display.pollKey();
        changes.emplace_back(c.name);
    }
    EXPECT_EQ(checked.presented, changes) << "each change is presented, and checked there";
}

// A change that touches no pixel of a cell and joins nothing in it can still
// decide its art: here a bundle two pixels beside cell (10, 20) decides
// whether the line leaving the cell on the left is drawn or is only the
// corner of the bundle above it.
TEST(ScreenArt, KeptWhereABundleBesideDecidesACorner) {
    ScreenModel screen;
    for (const int x : {150, 152, 154, 156}) drawLine(screen, x, 130, x, 146, 15);
    drawLine(screen, 150, 152, 175, 152, 15);
    ScreenArt kept;
    expectKeptAsFresh(screen, kept, "the corner");
    const CellArt corner = kept.art[cellIndex(10, 20)];
    screen.dirty.reset();
    for (const int x : {144, 146, 148, 150}) drawLine(screen, x, 157, x, 170, 14);
    expectKeptAsFresh(screen, kept, "the bundle beside");
    EXPECT_NE(kept.art[cellIndex(10, 20)], corner) << "the bundle decides the corner";
    screen.dirty.reset();
    fillBox(screen, 144, 157, 150, 170, 0);
    expectKeptAsFresh(screen, kept, "the bundle gone");
    EXPECT_EQ(kept.art[cellIndex(10, 20)], corner);
}

// Random drawings, then small changes one after another: each screen's
// kept art is its art afresh.
TEST(ScreenArt, KeptThroughRandomChanges) {
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        Random r{seed * 2654435761u + 7};
        ScreenModel screen;
        for (int i = r.in(5, 150); i > 0; --i) draw(screen, r, r.in(0, 2) == 0);
        ScreenArt kept;
        for (int step = 0; step < 25; ++step) {
            for (int i = r.in(1, 2); i > 0; --i) draw(screen, r, r.in(0, 3) != 0);
            expectKeptAsFresh(screen, kept,
                              "seed " + std::to_string(seed) + ", step " + std::to_string(step));
            screen.dirty.reset();
            if (HasFatalFailure()) return;
        }
    }
}

// The cells within reach, worked out for a few cells one by one and for
// many a word at a time, against the same cells gathered one by one: at
// the screen's edges and corners, where a row's last columns meet the next
// row's first in the cells' order, and in spreads of random cells.
TEST(ScreenArt, CellsWithinReachOfAChange) {
    const auto slowReach = [](const CellSet& changed) {
        CellSet cells;
        forEachCell(changed, [&](int row, int column) {
            for (int r = row - artReachRows; r <= row + artReachRows; ++r)
                for (int c = column - artReachColumns; c <= column + artReachColumns; ++c)
                    if (r >= 1 && r <= screenRows && c >= 1 && c <= screenColumns)
                        cells.set(cellIndex(r, c));
        });
        return cells;
    };
    const auto cellsAt = [](std::initializer_list<std::pair<int, int>> at) {
        CellSet cells;
        for (const auto& [row, column] : at) cells.set(cellIndex(row, column));
        return cells;
    };
    // Many cells, so that they are taken a word at a time.
    const auto columnsOf = [](int first, int last) {
        CellSet cells;
        for (int row = 1; row <= screenRows; ++row)
            for (int column = first; column <= last; ++column) cells.set(cellIndex(row, column));
        return cells;
    };
    struct Case {
        const char* name;
        CellSet changed;
    };
    std::vector<Case> cases = {
        {"nothing", CellSet()},
        {"the first cell", cellsAt({{1, 1}})},
        {"the last cell", cellsAt({{screenRows, screenColumns}})},
        {"a row's last cell", cellsAt({{7, screenColumns}})},
        {"a row's first cell", cellsAt({{8, 1}})},
        {"cells beside a word's end", cellsAt({{1, 64}, {1, 65}, {13, 48}, {30, 32}})},
        {"the middle", cellsAt({{15, 40}})},
        {"the last two columns of every row", columnsOf(screenColumns - 1, screenColumns)},
        {"the first two columns of every row", columnsOf(1, 2)},
        {"the cells of a help page",
         [] {
             CellSet box;
             for (int row = 11; row <= 26; ++row)
                 for (int column = 2; column <= 16; ++column) box.set(cellIndex(row, column));
             return box;
         }()},
        {"the whole screen", CellSet().set()},
    };
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        Random r{seed * 0x9e3779b97f4a7c15u};
        CellSet spread;
        for (int i = r.in(1, 40) * (seed % 2 == 0 ? 1 : 8); i > 0; --i)
            spread.set(cellIndex(r.in(1, screenRows), r.in(1, screenColumns)));
        cases.push_back({"random cells", spread});
    }
    for (const Case& c : cases) {
        const CellSet expected = slowReach(c.changed);
        const CellSet got = withinReach(c.changed);
        for (std::size_t i = 0; i < cellCount; ++i)
            ASSERT_EQ(got.test(i), expected.test(i)) << c.name << ": cell " << i;
        EXPECT_EQ(got, expected) << c.name << ": the bits past the last cell";
    }
}

std::uint64_t artHash(const std::function<CellArt(int, int)>& artOf) {
    std::uint64_t hash = 14695981039346656037ull;
    const auto add = [&](std::uint64_t value) {
        for (int i = 0; i < 4; ++i) {
            hash ^= (value >> (8 * i)) & 0xFF;
            hash *= 1099511628211ull;
        }
    };
    for (int row = 1; row <= screenRows; ++row)
        for (int column = 1; column <= screenColumns; ++column) {
            const CellArt art = artOf(row, column);
            add(art.character);
            add(art.colour);
        }
    return hash;
}

// A screen's art to review, a line a row: the characters, and beside them
// their colours, a hexadecimal digit a cell ('.' where blank).
std::string artGrid(const std::array<CellArt, cellCount>& art) {
    std::string grid;
    for (int row = 1; row <= screenRows; ++row) {
        std::string colours;
        for (int column = 1; column <= screenColumns; ++column) {
            const CellArt& cell = art[cellIndex(row, column)];
            appendUtf8(grid, cell.character);
            colours += cell.character == U' ' ? '.' : "0123456789abcdef"[cell.colour & 15];
        }
        grid += " | " + colours + '\n';
    }
    return grid;
}

// The art of random drawings, hashed a screen each, as the rules gave it
// before the art was kept: both ways of working it out (one cell on its
// own, and a whole screen kept) still give it. The first drawing whose hash
// differs is shown as its art is now, to be reviewed. After a deliberate
// change of the rules, ANTIFLEET_WRITE_GOLDEN=1 writes the file again.
TEST(ScreenArt, RandomDrawingsKeepTheirArt) {
    const std::string path = std::string(ANTIFLEET_SOURCE_DIR) +
                             "/tests/platform/terminal/fixtures/cell_art_drawings.txt";
    const bool rewrite = std::getenv("ANTIFLEET_WRITE_GOLDEN") != nullptr;
    std::ifstream golden(path);
    ASSERT_TRUE(rewrite || golden) << "no " << path;
    std::string line;
    std::getline(golden, line);  // what the file is
    std::ostringstream written;
    written << "# the art of random drawings (screen_art_test.cpp): seed, FNV-1a hash\n";
    bool differed = false;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        Random r{seed * 0x9E3779B97F4A7C15ull + 1};
        ScreenModel screen;
        for (int i = r.in(5, 200); i > 0; --i) draw(screen, r, r.in(0, 2) == 0);
        ScreenArt kept;
        updateScreenArt(kept, screen, CellSet().set());
        const std::uint64_t whole =
            artHash([&](int row, int column) { return kept.art[cellIndex(row, column)]; });
        char text[64];
        std::snprintf(text, sizeof text, "%llu %016llx", static_cast<unsigned long long>(seed),
                      static_cast<unsigned long long>(whole));
        written << text << '\n';
        if (rewrite) continue;
        std::getline(golden, line);
        EXPECT_EQ(text, line) << "seed " << seed << ", the screen kept"
                              << (differed ? std::string()
                                           : ", its art now:\n" + artGrid(kept.art));
        differed = differed || text != line;
        // One cell on its own: the first 600 cells, where most is drawn.
        for (int row = 1; row <= 7; ++row)
            for (int column = 1; column <= screenColumns; ++column)
                ASSERT_EQ(cellArt(screen, row, column), kept.art[cellIndex(row, column)])
                    << "seed " << seed << ": row " << row << ", column " << column;
    }
    if (rewrite) std::ofstream(path) << written.str();
}

}  // namespace
}  // namespace af
