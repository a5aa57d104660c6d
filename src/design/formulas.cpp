/*
 * Works the ship model in both directions: from masses to strengths, and from asked percentages to
 * the strengths a design must have. The search starts with perShotSurvival, requiredAttack and
 * requiredDefence; finished rows go through antiShipMass and antiShipDefence. Merging or
 * reordering steps can change the rounded results.
 */
#include "design/formulas.h"

namespace af {

float enemyMass(const EnemyShip& ship) {
    float w = single(double{ship.W} * 1.0);
    const float a = single(double{ship.A} + -1.0);
    // W = 10 and A = 3 give 10 * 2 / 2 + 10 = 20; A = 0 still leaves half of W, 5.
    w = single(double{ship.W} * a / 2.0 + w);
    return single(double{ship.D} + ship.S + ship.C + w);
}

double defenceStrength(double shieldMass, double shieldsTech, double mass) {
    return ((shieldMass * referenceRoot()) * shieldsTech) / std::pow(mass, cubeRootExponent);
}

double defenceStrength(const EnemyShip& ship) {
    return defenceStrength(ship.S, ship.tech.S, enemyMass(ship));
}

double attackStrength(double weaponMass, double weaponsTech) {
    return weaponMass * weaponsTech;
}

double attackStrength(const EnemyShip& ship) {
    return attackStrength(ship.W, ship.tech.W);
}

// p = 0.5 makes the exponent 0 and the factor 1; p = 1 gives about 4, p = 0 about a quarter.
double chanceFactor(float p) {
    const double l = std::log(chanceScale);
    const double x = (double{p} * 2.0 + -1.0) * l;
    return std::pow(chanceBase, x);
}

// Ver_def = 75 and A = 2: r = 0.25^2 = 0.0625, so each shot needs 0.9375.
float perShotSurvival(float Ver_def, float A) {
    const float v = single(double{Ver_def} / percentDivisor);
    const float r = single(std::pow(1.0 - v, double{A}));
    return single(1.0 - r);
}

double requiredAttack(const EnemyShip& ship, float Ver_at) {
    const float va = single(double{Ver_at} / percentDivisor);
    return defenceStrength(ship) * chanceFactor(va);
}

double requiredDefence(const EnemyShip& ship, float q) {
    return attackStrength(ship) * chanceFactor(q);
}

double weaponMassFor(double attack, float ownW) {
    return attack / ownW;
}

float antiShipMass(const AntiShip& ship) {
    float mass = 0.0f;
    mass = single(double{mass} + ship.Drive);
    mass = single(double{mass} + ship.Weapon);
    mass = single(double{mass} + ship.Shield);
    mass = single(double{mass} + ship.Cargo);
    return mass;
}

double antiShipDefence(const AntiShip& ship, float ownS) {
    const double mass = antiShipMass(ship);
    return ((referenceRoot() * ownS) / std::pow(mass, cubeRootExponent)) * ship.Shield;
}

}  // namespace af
