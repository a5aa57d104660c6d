/*
 * Decides whether a ship can be designed at all, answering with a sentence for the player or
 * nullopt when nothing stands in the way. The dialogue calls the checks in stages: rowProblem
 * before it prompts, requestProblem on the typed answers, designProblem on the row built from the
 * search. The first check that fails decides the sentence, so their order is the order in which
 * problems are reported.
 */
#include "design/feasibility.h"

#include <cmath>

#include "design/formulas.h"

namespace af {
namespace {

// Own W and S are divisors in weaponMassFor and shieldMassFor, so a level of 0 would give infinite
// or NaN masses.
std::optional<std::string> ownTechProblem(const char* name, float level) {
    const std::string tech = std::string("Own tech ") + name;
    if (!isEntered(level)) return tech + " is not entered.";
    if (!std::isfinite(level)) return tech + " is not a finite number.";
    if (!(level > 0.0f)) return tech + " must be above 0.";
    return std::nullopt;
}

std::optional<std::string> notFinite(const char* name, double value) {
    if (std::isfinite(value)) return std::nullopt;
    return std::string(name) + " is not a finite number.";
}

}  // namespace

std::optional<std::string> rowProblem(const EnemyShip& enemy, const TechLevels& own) {
    // Own C and the enemy's count, D and C techs take no part in a design.
    struct Tech {
        const char* name;
        float level;
    };
    for (const Tech& tech : {Tech{"D", own.D}, Tech{"W", own.W}, Tech{"S", own.S}})
        if (auto problem = ownTechProblem(tech.name, tech.level)) return problem;

    struct Value {
        const char* name;
        float value;
    };
    const Value enemyValues[] = {{"Enemy D", enemy.D},          {"Enemy A", enemy.A},
                                 {"Enemy W", enemy.W},          {"Enemy S", enemy.S},
                                 {"Enemy C", enemy.C},          {"Enemy tech W", enemy.tech.W},
                                 {"Enemy tech S", enemy.tech.S}};
    for (const Value& value : enemyValues)
        if (auto problem = notFinite(value.name, value.value)) return problem;

    // The cube root of the mass has no result below 0, and the defence
    // divides by it.
    const float mass = enemyMass(enemy);
    if (!(mass > 0.0f)) return "Enemy ship mass must be above 0.";
    // Finite parts can still overflow the float sum: W = 1e30 with A = 1e10 comes to about 5e39.
    if (!std::isfinite(mass)) return "Enemy ship mass is too large.";
    return std::nullopt;
}

std::optional<std::string> requestProblem(const EnemyShip& enemy, const TechLevels& own,
                                          const DesignRequest& request) {
    // Repeated here so that the power test below can rely on a finite A, whoever calls.
    if (auto problem = rowProblem(enemy, own)) return problem;
    struct Value {
        const char* name;
        double value;
    };
    const Value requestValues[] = {{"Speed", request.Speed},
                                   {"Ver_def", request.Ver_def},
                                   {"Ver_at", request.Ver_at},
                                   {"M", request.M}};
    for (const Value& value : requestValues)
        if (auto problem = notFinite(value.name, value.value)) return problem;

    // perShotSurvival raises 1 - Ver_def/100 to the power A; that base is
    // negative only above 100 %, and then only a whole A has a result.
    const float v = single(double{request.Ver_def} / percentDivisor);
    // Ver_def = 150 gives v = 1.5 and the base -0.5: A = 3 yields -0.125, but A = 2.5 yields NaN.
    // v is rounded just as in perShotSurvival, so both see the same base.
    if (1.0 - v < 0.0 && std::trunc(enemy.A) != enemy.A)
        return "Ver_def above 100 needs a whole number of enemy attacks A.";
    return std::nullopt;
}

std::optional<std::string> designProblem(const AntiShip& ship, const TechLevels& own) {
    bool finite = true;
    for (int c = 1; c <= antiShipColumns; ++c) finite = finite && std::isfinite(column(ship, c));
    if (finite) {
        const float mass = antiShipMass(ship);
        // A negative mass fails through the defence, where its fractional power is NaN.
        finite = std::isfinite(mass) && std::isfinite(shipSpeed(ship.Drive, own.D, mass)) &&
                 std::isfinite(antiShipDefence(ship, own.S));
    }
    if (finite) return std::nullopt;
    return "No finite design for these values - change mass, speed or ver";
}

}  // namespace af
