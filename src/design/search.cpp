#include "design/search.h"

#include "design/formulas.h"

namespace af {
namespace {

struct NoRecord {
    void start(double, float) {}
    void step(const DriveStep&) {}
};

struct Recorder {
    DesignTrace& trace;
    void start(double shield, float mass) {
        trace.startShield = shield;
        trace.startMass = mass;
    }
    void step(const DriveStep& step) { trace.steps.push_back(step); }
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
    record.start(shield, mass);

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
        record.step(DriveStep{drive, shield, mass, speed, speed - previousSpeed});

        // Each test is written so that a NaN stops the growth.
        if (!(double{drive} / mass < driveShare)) break;
        if (!(speed < request.Speed)) break;
        if (settings.clever && !(speed - previousSpeed > settings.minSpeedGain)) break;
        if (!(drive < maxDrive)) break;
    }

    result.Drive = drive;
    result.Shield = shield;
    result.mass = mass;
    result.speed = speed;
    result.freeMass = single(((double{request.M} - result.Shield) - result.Weapon) - drive);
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

Verdict classify(float freeMass) {
    if (freeMass >= 2.0f) return Verdict::Spare;
    if (freeMass >= 0.0f) return Verdict::Fits;
    return Verdict::Unable;
}

}  // namespace af
