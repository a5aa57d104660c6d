#include "design/reach.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "../support/ships.h"
#include "design/formulas.h"

namespace af {
namespace {

using test::enemyShip;

struct ReachCase {
    const char* name;
    EnemyShip enemy;
    TechLevels own;
    DesignSettings settings;
    DesignRequest request;
};

// Requests that do not fit within their M, and one that does; the searches
// are short, so that every answer can be tried.
const EnemyShip worked1 = enemyShip(10, 3, 5, 8, 2, {1, 2, 1.5f, 1});
const TechLevels own1{1.5f, 1.2f, 1.3f, 1};
const EnemyShip raider{"Raider", 20, 2, 15, 30, 0, 3, {4, 5, 3, 2.5f}};
const TechLevels own2{5, 6, 4, 3};
const ReachCase reachCases[] = {
    {"one unit of drive fits", worked1, own1, {false, 50, 0.025f}, {3, 90, 60, 50}},
    {"no unit fits", worked1, own1, {false, 50, 0.025f}, {3, 90, 60, 40}},
    {"clever", worked1, own1, {true, 50, 0.2f}, {3, 90, 60, 54}},
    {"a small drive limit", worked1, own1, {false, 10, 0.025f}, {3, 90, 60, 50}},
    {"the example's Raider", raider, own2, {false, 50, 0.025f}, {5, 90, 80, 100}},
    {"a fast Raider", raider, own2, {false, 50, 0.025f}, {9, 60, 50, 150}},
    {"it fits as asked", worked1, own1, {false, 50, 0.025f}, {3, 90, 60, 60}},
};

bool fits(const ReachCase& c, const DesignRequest& request) {
    return designAntiShip(c.enemy, c.own, c.settings, request).verdict != Verdict::Unable;
}

// The highest speed by brute force: every speed the search passes on its
// way, asked for in turn.
TEST(Reach, HighestSpeedIsTheBestOfEveryStep) {
    for (const ReachCase& c : reachCases) {
        std::optional<double> best;
        DesignRequest far = c.request;
        far.Speed = 1e9;
        for (const DriveStep& step : traceAntiShip(c.enemy, c.own, c.settings, far).steps) {
            DesignRequest asked = c.request;
            asked.Speed = step.speed;
            if (fits(c, asked) && (!best || step.speed > *best)) best = step.speed;
        }
        EXPECT_EQ(reachWithin(c.enemy, c.own, c.settings, c.request).Speed, best) << c.name;
    }
}

// The highest Ver_def and Ver_at by brute force over every hundredth.
TEST(Reach, HighestChancesAreTheBestOfEveryHundredth) {
    for (const ReachCase& c : reachCases) {
        std::optional<float> bestDef;
        std::optional<float> bestAt;
        for (int step = 0; step <= percentSteps; ++step) {
            DesignRequest asked = c.request;
            asked.Ver_def = percentAt(step);
            if (fits(c, asked)) bestDef = asked.Ver_def;
            asked = c.request;
            asked.Ver_at = percentAt(step);
            if (fits(c, asked)) bestAt = asked.Ver_at;
        }
        const Reach reach = reachWithin(c.enemy, c.own, c.settings, c.request);
        EXPECT_EQ(reach.Ver_def, bestDef) << c.name;
        EXPECT_EQ(reach.Ver_at, bestAt) << c.name;
    }
}

// The drive-limit design of 874 units at M 1000: its answers take some
// thousands of units of drive between them, and a budget short of that says
// so instead of answering any.
TEST(Reach, AShortBudgetGivesNoAnswers) {
    const EnemyShip enemy = enemyShip(50, 1, 40, 60, 0, {1, 2, 2, 1});
    const TechLevels own{1, 1, 1, 1};
    const DesignSettings settings{false, 50, 0.025f};
    const DesignRequest request{15, 80, 80, 1000};
    const Reach whole = reachWithin(enemy, own, settings, request);
    EXPECT_FALSE(whole.cut);
    EXPECT_TRUE(whole.Speed);
    const Reach cut = reachWithin(enemy, own, settings, request, 1000);
    EXPECT_TRUE(cut.cut);
    EXPECT_FALSE(cut.Speed || cut.Ver_def || cut.Ver_at);
}

TEST(Reach, ChancesReachedBesideThoseAsked) {
    // Worked design 1: the shield one step behind the mass leaves the
    // defence just short, so Ver_def ends just below the 90 % asked; the
    // weapon is sized exactly, so Ver_at is reached.
    const DesignRequest request{3, 90, 60, 60};
    const DesignResult result = designAntiShip(worked1, own1, {false, 50, 0.025f}, request);
    AntiShip design;
    design.Drive = result.Drive;
    design.Weapon = single(result.Weapon);
    design.Shield = single(result.Shield);
    design.Cargo = 0;
    const ReachedChances chances = reachedChances(worked1, own1, request, design);
    EXPECT_NEAR(chances.defenceNeeded, 39.8893, 5e-5);
    EXPECT_LT(chances.defence, chances.defenceNeeded);
    EXPECT_GT(chances.defence, chances.defenceNeeded * 0.99);
    EXPECT_NEAR(chances.perShotAsked, 99.9, 1e-4);
    EXPECT_LT(chances.perShotReached, chances.perShotAsked);
    EXPECT_LT(chances.Ver_defReached, 90.0);
    EXPECT_GT(chances.Ver_defReached, 88.0);
    EXPECT_NEAR(chances.Ver_atReached, 60.0, 1e-4);

    // No enemy attack: every shot withstood whatever the shield.
    const EnemyShip harmless = enemyShip(10, 3, 0, 8, 2, {1, 2, 1.5f, 1});
    const ReachedChances safe = reachedChances(harmless, own1, request, design);
    EXPECT_EQ(safe.perShotReached, 100.0);
    EXPECT_EQ(safe.Ver_defReached, 100.0);
}

}  // namespace
}  // namespace af
