#pragma once
// The lines that say on a verdict screen what was built and why: the enemy,
// the masses, the speed and the chances reached beside those asked, the free
// mass, and for a ship that does not fit, what would. Pure: the dialogue
// writes them on rows 8 to 18, which every verdict screen leaves free.

#include <string>
#include <vector>

#include "base/model.h"
#include "design/search.h"

namespace af {

inline constexpr int verdictLinesTop = 8;
inline constexpr int verdictLinesBottom = 18;

// At most 11 lines of at most 80 characters, for enemy row `row`. Values
// reached are rounded down where a rounding up could hide a shortfall, and
// the answers offered for an Unable are values that fit when typed.
std::vector<std::string> verdictLines(int row, const EnemyShip& enemy, const TechLevels& own,
                                      const DesignSettings& settings, const DesignRequest& request,
                                      const DesignResult& result);

// A value with at most two decimals and no trailing zeros ("2.5", "86.41",
// "3"); `down` rounds towards minus infinity instead of to the nearest.
// Values beyond a million or not finite in numberToText's form.
std::string shortNumber(double value, bool down = false);

}  // namespace af
