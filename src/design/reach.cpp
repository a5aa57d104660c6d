#include "design/reach.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "design/formulas.h"

namespace af {
namespace {

// The inverse of chanceFactor: the chance p at which attack / defence is
// `ratio`, clipped to 0..1 as a chance is.
double chanceOf(double ratio) {
    if (!(ratio > 0.0)) return 0.0;
    const double p = (std::log(ratio) / (std::log(chanceScale) * std::log(chanceBase)) + 1.0) / 2.0;
    return std::clamp(p, 0.0, 1.0);
}

// The highest step of the percent grid whose request fits; `fits` must hold
// from step 0 up to some step and fail above it, as a higher chance asks for
// more weapon or shield. `cut` is set when a search ran out of budget.
template <typename Fits>
std::optional<float> highestPercent(const Fits& fits, bool& cut) {
    const auto ask = [&](int step) {
        const std::optional<bool> answer = fits(step);
        if (!answer) cut = true;
        return answer.value_or(false);
    };
    if (!ask(0) || cut) return std::nullopt;
    if (ask(percentSteps)) return percentAt(percentSteps);
    int low = 0;              // fits
    int high = percentSteps;  // does not
    while (high - low > 1 && !cut) {
        const int middle = low + (high - low) / 2;
        (ask(middle) ? low : high) = middle;
    }
    if (cut) return std::nullopt;
    return percentAt(low);
}

}  // namespace

ReachedChances reachedChances(const EnemyShip& enemy, const TechLevels& own,
                              const DesignRequest& request, const AntiShip& design) {
    ReachedChances chances;
    const float q = perShotSurvival(request.Ver_def, enemy.A);
    chances.defenceNeeded = requiredDefence(enemy, q);
    chances.defence = antiShipDefence(design, own.S);
    chances.perShotAsked = double{q} * percentDivisor;
    // No enemy attack: every shot is withstood.
    const double attack = attackStrength(enemy);
    const double perShot = attack > 0.0 ? chanceOf(chances.defence / attack) : 1.0;
    chances.perShotReached = perShot * percentDivisor;
    // q = 1 - (1 - Ver_def)^A, turned round; no shots withstand nothing.
    const double whole = enemy.A > 0.0f ? 1.0 - std::pow(1.0 - perShot, 1.0 / enemy.A) : 1.0;
    chances.Ver_defReached = whole * percentDivisor;
    const double enemyDefence = defenceStrength(enemy);
    const double ours = attackStrength(design.Weapon, own.W);
    chances.Ver_atReached =
        (enemyDefence > 0.0 ? chanceOf(ours / enemyDefence) : 1.0) * percentDivisor;
    return chances;
}

Reach reachWithin(const EnemyShip& enemy, const TechLevels& own, const DesignSettings& settings,
                  const DesignRequest& request, long long stepBudget) {
    Reach reach;
    StepBudget budget{stepBudget};
    // Asked for no speed in particular, the drive grows until the limit,
    // clever or M stops it.
    DesignRequest fastest = request;
    fastest.Speed = std::numeric_limits<double>::infinity();
    const FittingStep step = lastFittingStep(enemy, own, settings, fastest, budget);
    reach.cut = step.cut;
    if (step.step && !step.cut) reach.Speed = step.step->speed;
    reach.Ver_def = highestPercent(
        [&](int percent) {
            DesignRequest asked = request;
            asked.Ver_def = percentAt(percent);
            return fitsWithin(enemy, own, settings, asked, budget);
        },
        reach.cut);
    reach.Ver_at = highestPercent(
        [&](int percent) {
            DesignRequest asked = request;
            asked.Ver_at = percentAt(percent);
            return fitsWithin(enemy, own, settings, asked, budget);
        },
        reach.cut);
    if (reach.cut) return Reach{.Speed = {}, .Ver_def = {}, .Ver_at = {}, .cut = true};
    return reach;
}

}  // namespace af
