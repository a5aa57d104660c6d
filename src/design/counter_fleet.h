#pragma once
// The counter-fleet as a table, shown where the result is named: one line a
// designed row (row, enemy name, count, mass, speed, verdict) and the total
// mass of the fleet, the sum of count times mass. Pure.

#include <string>
#include <vector>

#include "base/model.h"

namespace af {

// A title, the column heads, a line a designed row and the total: at most
// 22 lines of at most 80 characters. Nothing but the title and "none" when
// no row is designed.
std::vector<std::string> counterFleetLines(const AntiFleet& antiFleet, const EnemyFleet& enemies,
                                           const TechLevels& own);

}  // namespace af
