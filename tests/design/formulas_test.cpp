#include "design/formulas.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../support/ships.h"

namespace af {
namespace {

using test::enemyShip;
using test::fixed;
using test::inf;
using test::nan;

// Enemy D 10, A 3, W 5, S 8, C 2, techs D 1, W 2, S 1.5, C 1.
EnemyShip exampleEnemy() {
    return enemyShip(10, 3, 5, 8, 2, {1, 2, 1.5f, 1});
}

TEST(Formulas, WorkedExample) {
    const EnemyShip enemy = exampleEnemy();
    const float q = perShotSurvival(90, enemy.A);
    struct Case {
        const char* quantity;
        double value;
        int decimals;
        const char* printed;
    };
    const Case cases[] = {
        {"enemyMass", enemyMass(enemy), 4, "30.0000"},
        {"enemy defence", defenceStrength(enemy), 4, "12.0000"},
        {"enemy attack", attackStrength(enemy), 4, "10.0000"},
        {"q", q, 4, "0.9990"},
        {"chanceFactor(0.6)", chanceFactor(0.6f), 4, "1.3195"},
        {"requiredAttack", requiredAttack(enemy, 60), 4, "15.8341"},
        {"chanceFactor(q)", chanceFactor(q), 4, "3.9889"},
        {"requiredDefence", requiredDefence(enemy, q), 4, "39.8893"},
        {"weaponMassFor", weaponMassFor(requiredAttack(enemy, 60), 1.2f), 4, "13.1951"},
        {"shipSpeed", shipSpeed(6, 1.5f, 57.1707), 4, "3.1485"},
    };
    for (const Case& c : cases) EXPECT_EQ(fixed(c.value, c.decimals), c.printed) << c.quantity;
}

// Each intermediate is a single, so the chance is the float nearest the
// fraction, not the fraction itself.
TEST(Formulas, PerShotSurvival) {
    struct Case {
        float Ver_def;
        float A;
        const char* printed;  // 15 decimals
    };
    const Case cases[] = {
        {80, 1, "0.800000011920929"},   // Ver_def/100 as stored in single
        {90, 3, "0.999000012874603"},   // 1 - 0.1^3 in single steps
        {90, 0, "0.000000000000000"},   // no shots to withstand
        {100, 1, "1.000000000000000"},  //
        {100, 4, "1.000000000000000"},  //
        {50, 2, "0.750000000000000"},   //
        {0, 3, "0.000000000000000"},    //
        {120, 2, "0.959999978542328"},  // a whole A takes a negative base
    };
    for (const Case& c : cases)
        EXPECT_EQ(fixed(perShotSurvival(c.Ver_def, c.A), 15), c.printed)
            << "Ver_def " << c.Ver_def << ", A " << c.A;
}

// 4^(2p-1) through the game's stored base: a factor of 1 at even odds, 4 and
// 1/4 at the ends, and unclipped beyond them.
TEST(Formulas, ChanceFactor) {
    struct Case {
        float p;
        const char* printed;  // 9 decimals
    };
    const Case cases[] = {
        {0.5f, "1.000000000"},  {1.0f, "3.999999999"},  {0.0f, "0.250000000"},
        {1.5f, "15.999999993"}, {-0.5f, "0.062500000"},
    };
    for (const Case& c : cases) EXPECT_EQ(fixed(chanceFactor(c.p), 9), c.printed) << "p " << c.p;
    EXPECT_EQ(chanceFactor(0.5f), 1.0) << "the exponent is exactly 0";
}

TEST(Formulas, EnemyMassCountsFurtherAttacksAtHalfWeight) {
    struct Case {
        const char* name;
        EnemyShip ship;
        float mass;
    };
    const Case cases[] = {
        {"three attacks", enemyShip(10, 3, 5, 8, 2, {}), 30},
        {"one attack counts W", enemyShip(10, 1, 5, 8, 2, {}), 25},
        {"no attacks count W/2", enemyShip(10, 0, 5, 8, 2, {}), 22.5f},
        {"fractional attacks", enemyShip(0, 1.5f, 4, 0, 0, {}), 5},
        {"all zero", enemyShip(0, 0, 0, 0, 0, {}), 0},
        // D + S + C + w is one sum rounded once: 2^24 + 1 + 1 is a single,
        // though 2^24 + 1 is not.
        {"one rounding of the sum", enemyShip(16777216, 1, 1, 1, 0, {}), 16777218},
    };
    for (const Case& c : cases) EXPECT_EQ(enemyMass(c.ship), c.mass) << c.name;
}

TEST(Formulas, EdgesOfTheEnemyShip) {
    const EnemyShip enemy = exampleEnemy();
    const double defence = defenceStrength(enemy);
    EXPECT_EQ(requiredAttack(enemy, 50), defence) << "Ver_at 50";
    EXPECT_EQ(fixed(requiredAttack(enemy, 100) / defence, 6), "4.000000") << "Ver_at 100";
    EXPECT_EQ(fixed(requiredAttack(enemy, 0) / defence, 6), "0.250000") << "Ver_at 0";

    const EnemyShip noAttacks = enemyShip(10, 0, 5, 8, 2, {1, 2, 1.5f, 1});
    const float q = perShotSurvival(90, noAttacks.A);
    EXPECT_EQ(q, 0.0f);
    EXPECT_EQ(fixed(requiredDefence(noAttacks, q) / attackStrength(noAttacks), 6), "0.250000");

    EXPECT_EQ(attackStrength(enemyShip(10, 3, 0, 8, 2, {1, 2, 1.5f, 1})), 0.0) << "W 0";
    EXPECT_EQ(attackStrength(enemyShip(10, 3, 5, 8, 2, {1, 0, 1.5f, 1})), 0.0) << "tech W 0";
    EXPECT_EQ(defenceStrength(enemyShip(10, 3, 5, 0, 2, {1, 2, 1.5f, 1})), 0.0) << "S 0";
    EXPECT_EQ(requiredAttack(enemyShip(10, 3, 5, 0, 2, {1, 2, 1.5f, 1}), 90), 0.0) << "S 0";
}

// At the reference mass of 30 the two cube roots cancel, and shieldMassFor
// undoes defenceStrength at any fixed mass.
TEST(Formulas, DefenceAndShieldMassAreInverse) {
    struct Case {
        double shield;
        float tech;
        double mass;
    };
    const Case cases[] = {
        {8, 1.5f, 30}, {37.9756, 1.3f, 57.1707}, {0.5, 7, 2000}, {1200, 0.25f, 1.5}};
    for (const Case& c : cases) {
        const double defence = defenceStrength(c.shield, c.tech, c.mass);
        EXPECT_EQ(fixed(shieldMassFor(defence, c.mass, c.tech), 9), fixed(c.shield, 9))
            << "shield " << c.shield << " at mass " << c.mass;
    }
    EXPECT_EQ(fixed(defenceStrength(8, 1.5f, 30), 12), "12.000000000000");
}

// Worked anti-ship: Drive 12, Ammo 1, Weapon 25.5, Shield 40.25, Cargo 0
// with own D 5 and S 4.
TEST(Formulas, AntiShipMassSpeedAndDefence) {
    AntiShip ship;
    ship.Drive = 12;
    ship.Ammo = 1;
    ship.Weapon = 25.5f;
    ship.Shield = 40.25f;
    ship.Cargo = 0;
    ship.Attack = 153;
    const float mass = antiShipMass(ship);
    EXPECT_EQ(mass, 77.75f);
    EXPECT_EQ(fixed(shipSpeed(ship.Drive, 5, mass), 3), "15.434");
    EXPECT_EQ(fixed(antiShipDefence(ship, 4), 3), "117.210");

    AntiShip manyShots = ship;
    manyShots.Ammo = 1000;
    EXPECT_EQ(antiShipMass(manyShots), mass) << "Ammo is a count";
}

// Unlike enemyMass, each partial sum is held as a single: 2^24 + 1 rounds
// back to 2^24 before the next 1 is added.
TEST(Formulas, AntiShipMassRoundsEachPartialSum) {
    AntiShip ship;
    ship.Drive = 16777216;
    ship.Weapon = 1;
    ship.Shield = 1;
    ship.Cargo = 0;
    EXPECT_EQ(antiShipMass(ship), 16777216.0f);
}

}  // namespace
}  // namespace af
