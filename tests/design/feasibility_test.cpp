/*
 * Fixes which enemy rows and design requests are turned down, and the exact text given for each.
 * Both tests run a table of cases through a checker, rowProblem or requestProblem, which returns
 * an optional string that is empty when nothing is wrong. Just one problem comes back per call, so
 * cases with two faults also fix the order of the checks. requestProblem covers the row as well,
 * and reports its problem ahead of one in the request.
 */
#include "design/feasibility.h"

#include <gtest/gtest.h>

#include <limits>

#include "../support/ships.h"

namespace af {
namespace {

using test::enemyShip;
using test::inf;
using test::nan;

// The two sides are held to different rules. Own D, W and S must be entered, finite and above 0,
// while enemy tech W and S need only be finite, so -2 and -1.5 pass. Own C and enemy techs D and C
// are ignored, even when not entered, NaN or infinite.
TEST(Feasibility, RowProblems) {
    // Arguments run D, A, W, S, C, then the techs in the order D, W, S, C. The mass is 10 + 8 + 2
    // + 5 * (3 + 1) / 2 = 30, so each case below spoils a row that is otherwise sound.
    const EnemyShip raider = enemyShip(10, 3, 5, 8, 2, {1, 2, 1.5f, 1});
    const TechLevels own{1.5f, 1.2f, 1.3f, 1};
    struct Case {
        const char* name;
        EnemyShip enemy;
        TechLevels own;
        const char* problem;  // nullptr: none
    };
    // The mass cases turn on the sum, not on the sign of a single field: -10 + 5 * (1 + 1) / 2 =
    // -5 is refused, but 20 - 3 + 5 * (-1 + 1) / 2 = 17 is accepted. In the last case both 3e38
    // values are finite singles, yet their sum of 6e38 is beyond the largest single, about 3.4e38.
    const Case cases[] = {
        {"a sound row", raider, own, nullptr},
        {"own C takes no part", raider, {1.5f, 1.2f, 1.3f, notEntered}, nullptr},
        {"own D not entered", raider, {notEntered, 1.2f, 1.3f, 1}, "Own tech D is not entered."},
        {"own W not entered", raider, {1.5f, notEntered, 1.3f, 1}, "Own tech W is not entered."},
        {"own S not entered", raider, {1.5f, 1.2f, notEntered, 1}, "Own tech S is not entered."},
        {"own D 0", raider, {0, 1.2f, 1.3f, 1}, "Own tech D must be above 0."},
        {"own W 0", raider, {1.5f, 0, 1.3f, 1}, "Own tech W must be above 0."},
        {"own S negative", raider, {1.5f, 1.2f, -2, 1}, "Own tech S must be above 0."},
        {"own W infinite", raider, {1.5f, inf, 1.3f, 1}, "Own tech W is not a finite number."},
        {"own S NaN", raider, {1.5f, 1.2f, nan, 1}, "Own tech S is not a finite number."},
        {"own techs first",
         enemyShip(0, 0, 0, 0, 0, {}),
         {0, 0, 0, 0},
         "Own tech D must be above 0."},
        {"enemy S infinite", enemyShip(10, 3, 5, inf, 2, {1, 2, 1.5f, 1}), own,
         "Enemy S is not a finite number."},
        {"enemy A NaN", enemyShip(10, nan, 5, 8, 2, {1, 2, 1.5f, 1}), own,
         "Enemy A is not a finite number."},
        {"enemy tech W infinite", enemyShip(10, 3, 5, 8, 2, {1, inf, 1.5f, 1}), own,
         "Enemy tech W is not a finite number."},
        {"enemy tech S NaN", enemyShip(10, 3, 5, 8, 2, {1, 2, nan, 1}), own,
         "Enemy tech S is not a finite number."},
        {"enemy tech D takes no part", enemyShip(10, 3, 5, 8, 2, {nan, 2, 1.5f, inf}), own,
         nullptr},
        {"enemy of zeros", enemyShip(0, 0, 0, 0, 0, {0, 0, 0, 0}), own,
         "Enemy ship mass must be above 0."},
        {"negative enemy mass", enemyShip(-10, 1, 5, 0, 0, {1, 2, 1.5f, 1}), own,
         "Enemy ship mass must be above 0."},
        {"negative values, positive mass", enemyShip(20, -1, 5, -3, 0, {1, -2, -1.5f, 1}), own,
         nullptr},
        {"enemy mass past single precision", enemyShip(3e38f, 1, 3e38f, 0, 0, {1, 2, 1.5f, 1}), own,
         "Enemy ship mass is too large."},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> problem = rowProblem(c.enemy, c.own);
        if (c.problem) {
            // An empty optional is unequal to any string, so a problem that goes unreported fails
            // here without being dereferenced.
            EXPECT_EQ(problem, std::string(c.problem)) << c.name;
        } else {
            EXPECT_EQ(problem, std::nullopt) << c.name;
        }
    }
}

TEST(Feasibility, RequestProblems) {
    const EnemyShip raider = enemyShip(10, 3, 5, 8, 2, {1, 2, 1.5f, 1});
    const TechLevels own{1.5f, 1.2f, 1.3f, 1};
    // Differs from raider only in A, 2.5 instead of 3, so that the whole-number rule alone
    // separates their results.
    const EnemyShip fractional = enemyShip(10, 2.5f, 5, 8, 2, {1, 2, 1.5f, 1});
    struct Case {
        const char* name;
        EnemyShip enemy;
        TechLevels own;
        DesignRequest request;
        const char* problem;  // nullptr: none
    };
    // Per-shot survival is 1 - (1 - Ver_def/100)^A. At 150 the base is -0.5: A 3 gives 1.125, but
    // A 2.5 has no real power. At exactly 100 the base is 0 and a fractional A still works. The
    // literal 100.00001f is stored as the next single above 100, which makes it the tightest test
    // of that limit.
    const Case cases[] = {
        {"a sound request", raider, own, {3, 90, 60, 60}, nullptr},
        {"zeros are values", raider, own, {0, 0, 0, 0}, nullptr},
        {"negative values have results", raider, own, {-3, -90, -60, -60}, nullptr},
        {"the row comes first",
         raider,
         {0, 1, 1, 1},
         {nan, 90, 60, 60},
         "Own tech D must be above 0."},
        {"Speed infinite", raider, own, {inf, 90, 60, 60}, "Speed is not a finite number."},
        {"Ver_def NaN", raider, own, {3, nan, 60, 60}, "Ver_def is not a finite number."},
        {"Ver_at infinite", raider, own, {3, 90, -inf, 60}, "Ver_at is not a finite number."},
        {"M NaN", raider, own, {3, 90, 60, nan}, "M is not a finite number."},
        {"Ver_def 100 with fractional A", fractional, own, {3, 100, 60, 60}, nullptr},
        {"Ver_def above 100 with whole A", raider, own, {3, 150, 60, 60}, nullptr},
        {"Ver_def above 100 with fractional A",
         fractional,
         own,
         {3, 150, 60, 60},
         "Ver_def above 100 needs a whole number of enemy attacks A."},
        {"Ver_def just above 100 with fractional A",
         fractional,
         own,
         {3, 100.00001f, 60, 60},
         "Ver_def above 100 needs a whole number of enemy attacks A."},
    };
    for (const Case& c : cases) {
        // The own techs go in too because the row is checked again here; a case with own D 0 and a
        // NaN Speed must name the tech.
        const std::optional<std::string> problem = requestProblem(c.enemy, c.own, c.request);
        if (c.problem) {
            EXPECT_EQ(problem, std::string(c.problem)) << c.name;
        } else {
            EXPECT_EQ(problem, std::nullopt) << c.name;
        }
    }
}

}  // namespace
}  // namespace af
