#pragma once
// The game's ship model: masses, attack and defence strengths, the chance
// model and speed. Pure functions of their arguments, shared by the design
// search and the anti-ship file.
//
// The numbers are defined by their rounding points: a result marked single is
// rounded to float where it is produced and later steps work on the rounded
// value; everything in between is double. Cube roots are powers with the
// single-precision third below, never cbrt, and the build must not contract
// products and sums into fused multiply-adds.

#include <cmath>

#include "base/model.h"

namespace af {

// 1/3 as the game holds it, in single precision: 0.3333333432674408.
inline constexpr double cubeRootExponent = static_cast<double>(1.0f / 3.0f);
inline constexpr double referenceMass = 30.0;
// Not the full-precision e: the game's chance model uses this decimal.
inline constexpr double chanceBase = 2.718281828;
inline constexpr double chanceScale = 4.0;
inline constexpr double speedFactor = 20.0;
inline constexpr double percentDivisor = 100.0;

// Rounds a double to single precision: the "stored as single" of the model.
inline float single(double value) {
    return static_cast<float>(value);
}

// 30^t, the reference mass's cube root in the defence formula.
inline double referenceRoot() {
    return std::pow(referenceMass, cubeRootExponent);
}

// D + S + C + W + W*(A-1)/2: the first attack costs W, each further one W/2.
float enemyMass(const EnemyShip& ship);

// shieldMass * shieldsTech * 30^t / mass^t, evaluated in that order.
double defenceStrength(double shieldMass, double shieldsTech, double mass);
// The enemy ship's own defence: its S and tech S at its enemyMass.
double defenceStrength(const EnemyShip& ship);

// The attack of one shot.
double attackStrength(double weaponMass, double weaponsTech);
double attackStrength(const EnemyShip& ship);

// 4^(2p-1), taken as 2.718281828^((2p-1)*ln 4): the attack over the defence
// at which one shot destroys with chance p. p is not clipped to 0..1.
double chanceFactor(float p);

// 1 - (1 - Ver_def/100)^A: the chance to withstand one of the enemy's A
// shots so that all of them are withstood with chance Ver_def percent.
float perShotSurvival(float Ver_def, float A);

// The attack that destroys the enemy ship with Ver_at percent per shot.
double requiredAttack(const EnemyShip& ship, float Ver_at);

// The defence that withstands one enemy shot with chance q.
double requiredDefence(const EnemyShip& ship, float q);

double weaponMassFor(double attack, float ownW);

// The inverse of defenceStrength for a fixed mass: mass^t / (30^t * own S) *
// defence. Inline because the design search calls it once per unit of drive.
inline double shieldMassFor(double defence, double mass, float ownS) {
    return std::pow(mass, cubeRootExponent) / (referenceRoot() * ownS) * defence;
}

// ((20 * own D) * drive) / mass. Inline for the same reason.
inline double shipSpeed(double drive, float ownD, double mass) {
    return ((speedFactor * ownD) * drive) / mass;
}

// Drive + Weapon + Shield + Cargo, each partial sum held in single precision.
// Ammo is a count, not a mass.
float antiShipMass(const AntiShip& ship);

// ((30^t * own S) / mass^t) * Shield at the row's antiShipMass.
double antiShipDefence(const AntiShip& ship, float ownS);

}  // namespace af
