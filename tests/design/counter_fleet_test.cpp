/*
 * Hand-filled designs and enemy rows go through counterFleetLines, and the report lines it returns
 * are compared whole, once for a fleet with two designs and once for an empty one.
 */
#include "design/counter_fleet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace af {
namespace {

AntiShip designed(float Drive, float Weapon, float Shield, const char* verdict) {
    AntiShip ship;
    ship.Drive = Drive;
    ship.Ammo = 1;
    ship.Weapon = Weapon;
    ship.Shield = Shield;
    ship.Cargo = 0;
    ship.Attack = 1;
    ship.Ver_def = 90;
    ship.Ver_at = 80;
    ship.verdict = verdict;
    return ship;
}

TEST(CounterFleet, ARowADesignAndTheTotalMass) {
    AntiFleet antiFleet;
    EnemyFleet enemies;
    enemies.row(1).name = "Raider";
    enemies.row(1).count = 3;
    antiFleet.row(1) = designed(9, 25.5f, 128.25f, "Fits");
    // Row 2 has an enemy but no design (left with -1 at once).
    enemies.row(2).name = "Left";
    enemies.row(2).count = 7;
    enemies.row(12).name = "LongName9";
    enemies.row(12).count = 2;
    antiFleet.row(12) = designed(2, 13.5f, 19.25f, "Unable");
    const TechLevels own{5, 6, 4, 3};
    // The first mass is 9 + 25.5 + 128.25 = 162.75. Both speeds equal 100 x Drive / mass with
    // further decimals cut, not rounded: 900 / 162.75 = 5.5299 shows as 5.52. The nine-character
    // name loses its last one.
    const std::vector<std::string> expected{
        "The counter-fleet:",
        " #  Enemy        Count        Mass      Speed  Verdict",
        " 1  Raider            3      162.75       5.52  Fits",
        "12  LongName          2       34.75       5.75  Unable",
        // 3 * 162.75 + 2 * 34.75
        "Total mass (count x mass): 557.75",
    };
    EXPECT_EQ(counterFleetLines(antiFleet, enemies, own), expected);
}

TEST(CounterFleet, NoneDesigned) {
    // An empty fleet gets neither column heads nor a total.
    const std::vector<std::string> expected{"The counter-fleet:", "none designed"};
    EXPECT_EQ(counterFleetLines(AntiFleet{}, EnemyFleet{}, TechLevels{1, 1, 1, 1}), expected);
}

}  // namespace
}  // namespace af
