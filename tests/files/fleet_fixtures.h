/*
 * Builds ships, techs and file heads from short literals, and compares results so that a failure
 * names the record or tech that differs. Ships are compared through their describe text, techs as
 * numbers.
 */
#pragma once
// Enemy ships, techs and fleet-file heads for the fleet file's tests, and the
// comparisons that name what differs.

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "base/model.h"
#include "base/number_forms.h"

namespace af::test {

using Values = std::array<float, enemyColumns>;
inline constexpr float no = notEntered;

inline EnemyShip ship(std::string name, const Values& values) {
    EnemyShip s;
    s.name = std::move(name);
    // Columns count from 1 and the array from 0: column 1 takes values[0], column 10 takes
    // values[9].
    for (int c = 1; c <= enemyColumns; ++c) column(s, c) = values[static_cast<std::size_t>(c - 1)];
    return s;
}

inline TechLevels techs(float d, float w, float s, float c) {
    return TechLevels{d, w, s, c};
}

inline std::string head(const std::string& techText) {
    // The reader skips 9 characters before the techs and 13 after the star. "\r\nEnemy fleet" is
    // just those 13.
    return "Your tech\r\n" + techText + "*\r\nEnemy fleet\r\n";
}

inline std::string describe(const EnemyShip& s) {
    // The quotes make blanks at either end of a name visible in a failure.
    std::string text = "\"" + s.name + "\"";
    for (int c = 1; c <= enemyColumns; ++c) text += numberToText(column(s, c));
    return text;
}

inline void expectSameShips(const std::vector<EnemyShip>& got, const std::vector<EnemyShip>& want,
                            const std::string& label) {
    // ASSERT leaves only this helper, before the loop could index past the shorter list. The
    // caller goes on.
    ASSERT_EQ(got.size(), want.size()) << label;
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(describe(got[i]), describe(want[i])) << label << ", record " << i + 1;
}

inline void expectSameTechs(const TechLevels& got, const TechLevels& want,
                            const std::string& label) {
    for (int order = 1; order <= 4; ++order)
        EXPECT_EQ(techLevel(got, order), techLevel(want, order)) << label << ", tech " << order;
}

inline const Values raider{20, 2, 15, 30, 0, 3, 4, 5, 3, 2.5f};
inline const Values guard{10, 1, 8, 12, 0, 1, 3, 3, 3, 3};

}  // namespace af::test
