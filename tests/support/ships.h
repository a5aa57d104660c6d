#pragma once
// Enemy ships for the design tests: the five masses and the techs; one of
// its kind (count 1).

#include <cstdio>
#include <limits>
#include <string>

#include "base/model.h"

namespace af::test {

inline constexpr float inf = std::numeric_limits<float>::infinity();
inline constexpr float nan = std::numeric_limits<float>::quiet_NaN();

inline EnemyShip enemyShip(float D, float A, float W, float S, float C, TechLevels tech) {
    return EnemyShip{"", D, A, W, S, C, 1, tech};
}

// A number as printed with the given digits after the point: the worked
// examples are checked to every digit they show, no further.
inline std::string fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

}  // namespace af::test
