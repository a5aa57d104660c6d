#include "design/search.h"

#include "design/formulas.h"

namespace af {
namespace {

// What a search tells its record; step returns false to end the search
// there (the result then holds that step).
struct NoRecord {
    void start(double, double, float) {}
    bool step(const DriveStep&) { return true; }
};

struct Recorder {
    DesignTrace& trace;
    void start(double, double shield, float mass) {
        trace.startShield = shield;
        trace.startMass = mass;
    }
    bool step(const DriveStep& step) {
        trace.steps.push_back(step);
        return true;
    }
};

float freeMassAt(const DesignRequest& request, double weapon, double shield, float drive) {
    return single(((double{request.M} - shield) - weapon) - drive);
}

// Keeps the last step that fits within M and ends the search at the first
// that does not: every later one would fit still less.
struct FitRecord {
    const DesignRequest& request;
    StepBudget& budget;
    double weapon = 0.0;
    std::optional<DriveStep> lastFitting;
    bool cut = false;
    void start(double weaponMass, double, float) { weapon = weaponMass; }
    bool step(const DriveStep& step) {
        if (!(freeMassAt(request, weapon, step.Shield, step.Drive) >= 0.0f)) return false;
        lastFitting = step;
        if (--budget.left >= 0) return true;
        cut = true;
        return false;
    }
};

// One body for both the plain search and the traced one, so that what the
// tests observe is the arithmetic the program runs; the plain one records
// nothing and costs nothing for it.
template <typename Record>
DesignResult search(const EnemyShip& enemy, const TechLevels& own, const DesignSettings& settings,
                    const DesignRequest& request, Record& record) {
    DesignResult result;
    const float q = perShotSurvival(request.Ver_def, enemy.A);
    const double attackNeeded = requiredAttack(enemy, request.Ver_at);
    const double defenceNeeded = requiredDefence(enemy, q);
    result.Weapon = weaponMassFor(attackNeeded, own.W);
    result.Attack = attackNeeded;

    // The ship of weapon alone (no cargo) and the shield it needs.
    float mass = single(0.0 + result.Weapon);
    double shield = shieldMassFor(defenceNeeded, mass, own.S);
    mass = single(double{mass} + shield);
    record.start(result.Weapon, shield, mass);

    const double driveShare = double{settings.driveMassLimit} / percentDivisor;
    float drive = 0.0f;
    double speed = 0.0;
    // Set once a unit of drive has changed neither mass nor shield.
    bool settled = false;
    for (;;) {
        const double previousShield = shield;
        const double previousSpeed = speed;
        drive = single(double{drive} + 1.0);
        if (!settled) {
            const float massBefore = mass;
            mass = single(double{mass} + 1.0);
            // Sized for the mass with the new drive but still the old shield:
            // the final defence ends marginally below defenceNeeded.
            shield = shieldMassFor(defenceNeeded, mass, own.S);
            mass = single(double{mass} + (shield - previousShield));
            // The next unit would repeat this one's arithmetic on the very
            // same values, so mass and shield stay as they are for good; only
            // drive and speed still move. Infinite masses never settle (the
            // shield difference is NaN).
            settled = mass == massBefore && shield == previousShield;
        }
        speed = shipSpeed(drive, own.D, mass);
        if (!record.step(DriveStep{drive, shield, mass, speed, speed - previousSpeed})) break;

        // Each test is written so that a NaN stops the growth.
        if (!(double{drive} / mass < driveShare)) {
            result.stop = DriveStop::driveMassLimit;
            break;
        }
        if (!(speed < request.Speed)) {
            result.stop = DriveStop::speed;
            break;
        }
        if (settings.clever && !(speed - previousSpeed > settings.minSpeedGain)) {
            result.stop = DriveStop::clever;
            break;
        }
        if (!(drive < maxDrive)) {
            result.stop = DriveStop::maxDrive;
            break;
        }
    }

    result.Drive = drive;
    result.Shield = shield;
    result.mass = mass;
    result.speed = speed;
    result.freeMass = freeMassAt(request, result.Weapon, result.Shield, drive);
    result.verdict = classify(result.freeMass);
    return result;
}

}  // namespace

DesignResult designAntiShip(const EnemyShip& enemy, const TechLevels& own,
                            const DesignSettings& settings, const DesignRequest& request) {
    NoRecord none;
    return search(enemy, own, settings, request, none);
}

DesignTrace traceAntiShip(const EnemyShip& enemy, const TechLevels& own,
                          const DesignSettings& settings, const DesignRequest& request) {
    DesignTrace trace;
    Recorder recorder{trace};
    trace.result = search(enemy, own, settings, request, recorder);
    return trace;
}

std::optional<bool> fitsWithin(const EnemyShip& enemy, const TechLevels& own,
                               const DesignSettings& settings, const DesignRequest& request,
                               StepBudget& budget) {
    FitRecord record{request, budget, 0.0, std::nullopt, false};
    const Verdict verdict = search(enemy, own, settings, request, record).verdict;
    if (record.cut) return std::nullopt;
    return verdict != Verdict::Unable;
}

FittingStep lastFittingStep(const EnemyShip& enemy, const TechLevels& own,
                            const DesignSettings& settings, const DesignRequest& request,
                            StepBudget& budget) {
    FitRecord record{request, budget, 0.0, std::nullopt, false};
    search(enemy, own, settings, request, record);
    return {record.lastFitting, record.cut};
}

const char* verdictName(Verdict verdict) {
    switch (verdict) {
        case Verdict::Unable:
            return "Unable";
        case Verdict::Fits:
            return "Fits";
        case Verdict::Spare:
            return "Spare";
    }
    return "";
}

Verdict classify(float freeMass) {
    if (freeMass >= 2.0f) return Verdict::Spare;
    if (freeMass >= 0.0f) return Verdict::Fits;
    return Verdict::Unable;
}

}  // namespace af
