#pragma once
// What a design really reaches, and what a request could still reach within
// its M with the other answers unchanged. Pure, on top of the design search:
// the verdict screens show these beside what was asked.

#include <optional>

#include "base/model.h"
#include "design/search.h"

namespace af {

// The chances the built ship gives. The shield is sized one step behind the
// mass, so the defence ends a little below the defence needed.
struct ReachedChances {
    double defence = 0.0;        // of the shield at the ship's mass
    double defenceNeeded = 0.0;  // for the Ver_def asked
    double perShotAsked = 0.0;   // percent, one enemy shot withstood
    double perShotReached = 0.0;
    double Ver_defReached = 0.0;  // percent, all shots of the fight withstood
    double Ver_atReached = 0.0;   // percent, one shot of ours destroys the enemy
};

// `design` is the anti-ship row as stored from the search (single masses).
ReachedChances reachedChances(const EnemyShip& enemy, const TechLevels& own,
                              const DesignRequest& request, const AntiShip& design);

// The highest answers that still fit within the M typed, each with the
// other three answers as typed. Ver_def and Ver_at are found to a hundredth
// of a percent from 0 to 100, so that typing the value shown fits.
struct Reach {
    std::optional<double> Speed;   // none: not even one unit of drive fits
    std::optional<float> Ver_def;  // none: not even 0 % fits
    std::optional<float> Ver_at;
    bool cut = false;  // the searches took too long: the answers are not known
};

// The units of drive all searches of one reachWithin may take: a few tenths
// of a second at most (a huge M with the drive limit at 100 % would
// otherwise cost 31 searches of up to 2^24 units each).
inline constexpr long long reachStepBudget = 4'000'000;

// Each answer costs at most 15 searches, and each search ends where the
// mass passes M.
Reach reachWithin(const EnemyShip& enemy, const TechLevels& own, const DesignSettings& settings,
                  const DesignRequest& request, long long stepBudget = reachStepBudget);

// The percent grid the Ver_def and Ver_at answers are taken from.
inline constexpr int percentSteps = 10000;
inline float percentAt(int step) {
    return static_cast<float>(step / 100.0);
}

}  // namespace af
