#pragma once
// The design search: sizes one anti-ship (one weapon, a shield, whole units
// of drive, no cargo) for one enemy ship and one request, and classifies what
// is left of the accepted mass. Pure: the same inputs always give the same
// result, and nothing carries over between calls.
//
// The search ends for any floats at all: NaN fails every "go on" test, and the
// drive stops growing where single precision can no longer count one more
// unit (maxDrive). Whether a request makes sense is feasibility.h's question.

#include <optional>
#include <vector>

#include "base/model.h"

namespace af {

enum class Verdict { Unable, Fits, Spare };

// Why the drive stopped growing.
enum class DriveStop {
    speed,           // the speed asked was reached
    driveMassLimit,  // the drive reached driveMassLimit percent of the mass
    clever,          // one more unit raised the speed by minSpeedGain or less
    maxDrive,        // single precision counts no further
};

struct DesignResult {
    float Drive = 0.0f;
    double Weapon = 0.0;
    double Shield = 0.0;
    double Attack = 0.0;  // the required attack, Weapon * own W
    float mass = 0.0f;    // as accumulated by the search
    double speed = 0.0;
    float freeMass = 0.0f;  // M less the three masses
    Verdict verdict = Verdict::Unable;
    DriveStop stop = DriveStop::speed;
};

// 2^24: from here on Drive + 1 rounds back to Drive in single precision.
inline constexpr float maxDrive = 16777216.0f;

DesignResult designAntiShip(const EnemyShip& enemy, const TechLevels& own,
                            const DesignSettings& settings, const DesignRequest& request);

// Unable below 0, Spare from 2 up, Fits in between. A NaN is Unable: it is
// no mass that fits.
Verdict classify(float freeMass);

// "Unable", "Fits" or "Spare".
const char* verdictName(Verdict verdict);

// One unit of drive as the search saw it after adding it.
struct DriveStep {
    float Drive = 0.0f;
    double Shield = 0.0;
    float mass = 0.0f;
    double speed = 0.0;
    double gain = 0.0;  // speed less the speed of the step before
};

// The search with every step on record, for checking the search against
// worked designs. One row per unit of drive: meant for ordinary requests,
// not for those that run to maxDrive.
struct DesignTrace {
    double startShield = 0.0;  // the shield of the weapon-only ship
    float startMass = 0.0f;
    std::vector<DriveStep> steps;
    DesignResult result;
};

DesignTrace traceAntiShip(const EnemyShip& enemy, const TechLevels& own,
                          const DesignSettings& settings, const DesignRequest& request);

// How many units of drive the searches below may still take between them:
// what bounds the work of one verdict screen however large M is.
struct StepBudget {
    long long left = 0;
};

// Whether designAntiShip's verdict is not Unable. The free mass only shrinks
// from one unit of drive to the next (drive and shield both grow), so the
// search ends at the first unit that no longer fits: no longer than M units.
// None when the budget ran out first.
std::optional<bool> fitsWithin(const EnemyShip& enemy, const TechLevels& own,
                               const DesignSettings& settings, const DesignRequest& request,
                               StepBudget& budget);

// The last unit of drive of the search that still fits within M; none when
// not even the first one does. Asked for an unreachable speed, that step's
// speed is the highest the other answers allow within M: a request for it
// stops there, the speed growing with every unit.
struct FittingStep {
    std::optional<DriveStep> step;
    bool cut = false;  // the budget ran out: `step` is not the last
};
FittingStep lastFittingStep(const EnemyShip& enemy, const TechLevels& own,
                            const DesignSettings& settings, const DesignRequest& request,
                            StepBudget& budget);

}  // namespace af
