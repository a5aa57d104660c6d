// The art taken from the screens seen before against the art worked out
// afresh: a screen come back to, changed or not, and screens enough to push
// the oldest out.

#include "platform/terminal/screen_art_cache.h"

#include <gtest/gtest.h>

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

    ScreenArtCache cache;
    int n = 0;
    for (const Step& step : steps) {
        ScreenModel screen = screenOf(step.screen);
        std::vector<ScreenModel> shown{screen};
        if (step.then != none) {
            screen.dirty.reset();
            if (step.then == dot) fillBox(screen, 300, 200, 301, 201, 12);
            if (step.then == box) fillBox(screen, 100, 96, 199, 223, 0);  // 13 x 8 cells
            shown.push_back(screen);
        }
        for (const ScreenModel& s : shown) {
            const std::string what =
                "step " + std::to_string(n++) + ", screen " + std::to_string(step.screen);
            const CellArt before = cache.current->art[cellIndex(1, 1)];
            const CellSet worked = updateCachedArt(cache, s, s.dirty);
            ScreenArt fresh;
            updateScreenArt(fresh, s, CellSet().set());
            for (std::size_t i = 0; i < cellCount; ++i)
                ASSERT_EQ(cache.current->art[i], fresh.art[i]) << what << ": cell " << i;
            if (cache.current->art[cellIndex(1, 1)] != before) {
                EXPECT_TRUE(worked.test(cellIndex(1, 1))) << what << ": a changed cell is told";
            }
            EXPECT_LE(cache.kept.size(), maxKeptScreens) << what;
        }
    }
}

}  // namespace
}  // namespace af
