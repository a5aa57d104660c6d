#pragma once
// Whether the ship formulas have a result for a design at all, and if not,
// why, as one short English sentence for the player. Asked before a search;
// the search itself ends on any input, but on these it would only produce
// infinities and NaNs.

#include <optional>
#include <string>

#include "base/model.h"

namespace af {

// Problems known before any request: own D, W or S not entered, not above 0
// or not finite; an enemy value the formulas use that is not finite; an
// enemy mass not above 0 or not finite.
std::optional<std::string> rowProblem(const EnemyShip& enemy, const TechLevels& own);

// rowProblem, then a request value that is not finite, then a Ver_def above
// 100 with a fractional enemy A (the one power of a negative base).
std::optional<std::string> requestProblem(const EnemyShip& enemy, const TechLevels& own,
                                          const DesignRequest& request);

// After a search: a design is kept only when every value of its row and
// every value the anti-ship file works out from it (mass, speed, defence) is
// a finite number. Finite requests can still overflow on the way (an enemy
// shield of 1e30 needs a weapon beyond any single).
std::optional<std::string> designProblem(const AntiShip& ship, const TechLevels& own);

}  // namespace af
