// The art taken from the screens seen before against the art worked out
// afresh: a screen come back to, changed or not, and screens enough to push
// the oldest out; and every cell whose art changed told, when only the
// cells that differ from the screen before are marked as changed.

#include "platform/terminal/screen_art_cache.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/screen/screen_model.h"

namespace af {
namespace {

// A screen of its own for each seed: frames, boxes and text where the seed
// puts them.
ScreenModel screenOf(int seed) {
    ScreenModel s;
    for (int i = 0; i < 6; ++i) {
        const int x = (seed * 97 + i * 113) % 560;
        const int y = (seed * 53 + i * 71) % 400;
        drawFrame(s, x, y, x + 40 + i * 7, y + 30 + i * 5, 1 + (seed + i) % 15);
        fillBox(s, x + 5, y + 5, x + 8, y + 9, 15);
    }
    moveCursor(s, 1 + seed % 30, 1 + seed % 60);
    setColour(s, 14);
    writeText(s, "page " + std::to_string(seed));
    s.dirty.set();
    return s;
}

// The cells where `after` differs from `before`, in pixels or text: the
// fewest a drawing that turns the one into the other marks as changed.
CellSet cellsDiffering(const ScreenModel& before, const ScreenModel& after) {
    CellSet cells;
    for (int row = 1; row <= screenRows; ++row)
        for (int column = 1; column <= screenColumns; ++column) {
            bool differs = cellAt(before, row, column) != cellAt(after, row, column);
            for (int y = (row - 1) * 16; y < row * 16 && !differs; ++y)
                for (int x = (column - 1) * 8; x < column * 8 && !differs; ++x)
                    differs = pixelAt(before, x, y) != pixelAt(after, x, y);
            if (differs) cells.set(cellIndex(row, column));
        }
    return cells;
}

// Brings the cache up to `screen` from the one shown before it (none: the
// first), with only the cells that differ marked as changed, and checks
// that every cell whose art changed is among those the cache tells of.
void showNext(ScreenArtCache& cache, const ScreenModel* before, const ScreenModel& screen,
              const std::string& what) {
    const std::array<CellArt, cellCount> was = cache.current->art;
    const CellSet worked =
        updateCachedArt(cache, screen, before ? cellsDiffering(*before, screen) : CellSet().set());
    for (std::size_t i = 0; i < cellCount; ++i)
        if (cache.current->art[i] != was[i]) {
            ASSERT_TRUE(worked.test(i)) << what << ": cell " << i << " changed untold";
        }
}

// The art of `screens` worked out ahead, as the build does: the prepared
// screens, and the arts they show.
struct Ahead {
    std::vector<std::array<CellArt, cellCount>> arts;
    std::vector<PreparedScreen> prepared;
};
Ahead workedOutAhead(const std::vector<ScreenModel>& screens) {
    Ahead ahead;
    ahead.arts.reserve(screens.size());  // the prepared screens see into it
    for (const ScreenModel& s : screens) {
        ScreenArtCache cache;
        updateCachedArt(cache, s, CellSet().set());
        ahead.arts.push_back(cache.current->art);
        ahead.prepared.push_back({cache.hash, ahead.arts.back()});
    }
    return ahead;
}

TEST(ScreenArtCache, ArtAsFreshThroughScreensSeenBefore) {
    enum Then { none, dot, box };  // drawn on the screen after it: a small change, a big one
    struct Step {
        int screen;  // shown whole
        Then then;
    };
    std::vector<Step> steps = {{0, none}, {1, none}, {0, none}, {1, dot}, {0, dot}, {1, none},
                               {2, box},  {0, none}, {2, box},  {0, dot}, {2, none}};
    // More screens than are kept, then back to the first ones.
    for (int s = 3; s < 3 + static_cast<int>(maxKeptScreens) + 1; ++s) steps.push_back({s, none});
    for (const int s : {2, 0, 1, 3}) steps.push_back({s, none});

    // With the spare room made in each wait for a key, or never.
    for (const bool spare : {false, true}) {
        ScreenArtCache cache;
        std::optional<ScreenModel> before;
        int n = 0;
        for (const Step& step : steps) {
            ScreenModel screen = screenOf(step.screen);
            std::vector<ScreenModel> shown{screen};
            if (step.then != none) {
                if (step.then == dot) fillBox(screen, 300, 200, 301, 201, 12);
                if (step.then == box) fillBox(screen, 100, 96, 199, 223, 0);  // 13 x 8 cells
                shown.push_back(screen);
            }
            for (const ScreenModel& s : shown) {
                const std::string what = std::string(spare ? "spare rooms, " : "") + "step " +
                                         std::to_string(n++) + ", screen " +
                                         std::to_string(step.screen);
                showNext(cache, before ? &*before : nullptr, s, what);
                before = s;
                if (spare) makeSpareRoom(cache);
                ScreenArt fresh;
                updateScreenArt(fresh, s, CellSet().set());
                for (std::size_t i = 0; i < cellCount; ++i)
                    ASSERT_EQ(cache.current->art[i], fresh.art[i]) << what << ": cell " << i;
                EXPECT_LE(cache.kept.size(), maxKeptScreens) << what;
            }
        }
    }
}

// Two screens that differ in many cells, and in none of the pixels of cell
// (10, 20), whose art the bundle two pixels beside it decides: coming back
// to either, or taking either from the prepared screens, the cell's new
// art is told, though nothing changed in it.
TEST(ScreenArtCache, ACellDecidedByItsNeighboursToldWhenScreensSwap) {
    const auto screen = [](bool bundle) {
        ScreenModel s;
        for (const int x : {150, 152, 154, 156}) drawLine(s, x, 130, x, 146, 15);
        drawLine(s, 150, 152, 175, 152, 15);
        if (bundle) {
            for (const int x : {144, 146, 148, 150}) drawLine(s, x, 157, x, 170, 14);
        } else {
            fillBox(s, 320, 240, 519, 399, 9);  // 25 x 10 cells
        }
        return s;
    };
    const ScreenModel screens[] = {screen(false), screen(true)};
    const Ahead worked = workedOutAhead({screens[0], screens[1]});
    for (const bool ahead : {false, true}) {
        ScreenArtCache cache;
        if (ahead) cache.prepared = worked.prepared;
        const ScreenModel* before = nullptr;
        std::array<CellArt, 2> corner{};
        for (int step = 0; step < 6; ++step) {
            const ScreenModel& s = screens[step % 2];
            showNext(cache, before, s,
                     std::string(ahead ? "prepared, " : "") + "step " + std::to_string(step));
            before = &s;
            corner[static_cast<std::size_t>(step % 2)] = cache.current->art[cellIndex(10, 20)];
        }
        EXPECT_NE(corner[0], corner[1]) << "the bundle beside decides the corner";
    }
}

// Screens whose art was worked out ahead, as the build does for the first
// screens: taken as they are when they come, first or after others, and
// the art after them as fresh, whether the wait for a key worked out what
// lies behind them (fillPreparedArt) or a key came first.
TEST(ScreenArtCache, PreparedScreensTakenAsTheyAre) {
    const Ahead worked = workedOutAhead({screenOf(0), screenOf(2)});
    // Whether the art is taken without what lies behind it: from a
    // prepared screen, or from a kept one taken so (unless the wait for a
    // key filled it in before it was left).
    enum Taken { no, yes, unlessIdle };
    struct Step {
        int screen;
        bool dot;  // a small change after it
        Taken taken;
    };
    std::vector<Step> steps = {{0, true, yes},        {1, false, no},        {2, false, yes},
                               {0, false, yes},       {2, true, unlessIdle}, {1, false, no},
                               {0, false, unlessIdle}};
    // More screens than are kept: the prepared ones then take the rooms of
    // the screens forgotten, which held art worked out whole.
    for (int s = 3; s < 3 + static_cast<int>(maxKeptScreens) + 1; ++s)
        steps.push_back({s, false, no});
    steps.push_back({0, true, yes});
    steps.push_back({2, true, yes});
    // In the wait for a key: what lies behind a prepared screen worked out,
    // the spare room made.
    for (const bool idle : {false, true}) {
        ScreenArtCache cache;
        cache.prepared = worked.prepared;
        std::optional<ScreenModel> before;
        int n = 0;
        for (const Step& step : steps) {
            ScreenModel screen = screenOf(step.screen);
            std::vector<ScreenModel> shown{screen};
            if (step.dot) {
                fillBox(screen, 300, 200, 301, 201, 12);
                shown.push_back(screen);
            }
            for (const ScreenModel& s : shown) {
                const std::string what = std::string(idle ? "idle, " : "keys at once, ") + "step " +
                                         std::to_string(n++) + ", screen " +
                                         std::to_string(step.screen);
                showNext(cache, before ? &*before : nullptr, s, what);
                before = s;
                const bool whole = &s == &shown.front();
                EXPECT_EQ(artOnly(cache),
                          whole && (step.taken == yes || (step.taken == unlessIdle && !idle)))
                    << what;
                if (idle) {
                    fillPreparedArt(cache, s);
                    makeSpareRoom(cache);
                }
                ScreenArt fresh;
                updateScreenArt(fresh, s, CellSet().set());
                for (std::size_t i = 0; i < cellCount; ++i)
                    ASSERT_EQ(cache.current->art[i], fresh.art[i]) << what << ": cell " << i;
                if (idle) {
                    EXPECT_FALSE(artOnly(cache)) << what;
                }
            }
        }
    }
}

}  // namespace
}  // namespace af
