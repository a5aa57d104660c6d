#pragma once
// Enemy ships for the design tests: the five masses and the techs; one of
// its kind (count 1).

#include <limits>

#include "fleet/model.h"

namespace af::test {

inline constexpr float inf = std::numeric_limits<float>::infinity();
inline constexpr float nan = std::numeric_limits<float>::quiet_NaN();

inline EnemyShip enemyShip(float D, float A, float W, float S, float C, TechLevels tech) {
    return EnemyShip{"", D, A, W, S, C, 1, tech};
}

}  // namespace af::test
