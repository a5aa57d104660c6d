/*
 * Designs go through designAntiShip, and verdictLines gets the result together with the same
 * enemy, techs, settings and request, so its text can be held against hand-worked designs. One
 * test looks for whole lines anywhere in the answer, another at the start of the last line when
 * the design is Unable. The rest concerns shortNumber: a table pins its text, then a slower
 * reference built on formatUsing must agree with it at chosen edges and over seeded random values.
 */
#include "design/verdict_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "../support/ships.h"
#include "base/number_forms.h"
#include "design/search.h"

namespace af {
namespace {

using test::enemyShip;

TEST(VerdictLines, SayWhatWasBuiltAndWhy) {
    const EnemyShip worked1 = enemyShip(10, 3, 5, 8, 2, {1, 2, 1.5f, 1});
    const TechLevels own1{1.5f, 1.2f, 1.3f, 1};
    const EnemyShip worked2 = enemyShip(50, 1, 40, 60, 0, {1, 2, 2, 1});
    const TechLevels own2{1, 1, 1, 1};
    struct Case {
        const char* name;
        EnemyShip enemy;
        TechLevels own;
        DesignSettings settings;
        DesignRequest request;
        std::vector<std::string> lines;  // each must be one of the lines
        bool droveShort;                 // a line says why the drive stopped
    };
    // The first enemy's masses give 6 + 13.2 + 37.98 = 57.18, which three cases share: M 60 leaves
    // 2.82 free, M 50 is Unable and names 57.18 as the least M, M 40 gives 40 - 57.18 = -17.18.
    // The second and third settings come back in the text as the limit of 50 % and the .025 of
    // speed.
    const Case cases[] = {
        {"the speed reached",
         worked1,
         own1,
         {false, 50, 0.025f},
         {3, 90, 60, 60},
         {"Enemy #4: D 10  A 3  W 5  S 8  C 2", "Masses: Drive 6, Weapon 13.2, Shield 37.98",
          "Speed: 3 asked, 3.14 reached", "Ver_at: 60 % asked, 60 % reached", "Free mass: 2.82"},
         false},
        {"the limit stopped it",
         worked2,
         own2,
         {false, 50, 0.025f},
         {15, 80, 80, 2000},
         {"Speed: 15 asked, 10 reached", "  the drive stopped at the drive-mass limit of 50 %"},
         true},
        {"clever stopped it",
         worked2,
         own2,
         {true, 50, 0.025f},
         {15, 80, 80, 2000},
         {"Speed: 15 asked, 1.18 reached",
          "  'clever' stopped the drive: one more unit added no more than .025 of speed"},
         true},
        {"Drive 1 by a limit of 0",
         worked1,
         own1,
         {false, 0, 0.025f},
         {3, 90, 60, 60},
         {"  the drive stopped at the drive-mass limit of 0 %"},
         true},
        {"Unable, one unit fits",
         worked1,
         own1,
         {false, 50, 0.025f},
         {3, 90, 60, 50},
         {"Least M=57.18; within M=50, the other answers as typed:"},
         false},
        {"Unable, no unit fits",
         worked1,
         own1,
         {false, 50, 0.025f},
         {3, 90, 60, 40},
         {"Free mass: -17.18"},
         false},
    };
    for (const Case& c : cases) {
        const DesignResult result = designAntiShip(c.enemy, c.own, c.settings, c.request);
        const std::vector<std::string> lines =
            verdictLines(4, c.enemy, c.own, c.settings, c.request, result);
        EXPECT_LE(lines.size(), 11u) << c.name;
        for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << c.name << ": " << line;
        // Whole lines are compared, so a changed blank or digit fails, but their order is not
        // checked.
        for (const std::string& want : c.lines) {
            EXPECT_NE(std::find(lines.begin(), lines.end(), want), lines.end())
                << c.name << ": no line \"" << want << "\"";
        }
        // Both reasons, the drive-mass limit and 'clever', contain "stopped", so this one word
        // also proves that no reason is given where the speed was reached or the design is Unable.
        const bool why = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("stopped") != std::string::npos;
        });
        EXPECT_EQ(why, c.droveShort) << c.name;
    }
}

TEST(VerdictLines, WhatWouldFitWithinM) {
    const EnemyShip worked1 = enemyShip(10, 3, 5, 8, 2, {1, 2, 1.5f, 1});
    const TechLevels own1{1.5f, 1.2f, 1.3f, 1};
    const DesignSettings settings{false, 50, 0.025f};
    struct Case {
        float M;
        const char* start;  // of the last line
    };
    // As M shrinks the answers drop out: at 50 a lower speed fits, at 40 no speed does but a lower
    // Ver_def can, at 1 nothing fits. Only the start is pinned, which leaves the figures after it
    // free.
    const Case cases[] = {
        {50, "  Speed up to 0.63, Ver_def up to "},
        {40, "  not reachable at any speed, Ver_def up to "},
        {1, "  not reachable at any speed, no Ver_def fits, no Ver_at fits"},
    };
    for (const Case& c : cases) {
        const DesignRequest request{3, 90, 60, c.M};
        const DesignResult result = designAntiShip(worked1, own1, settings, request);
        // The last line holds these answers only for an Unable design, so another verdict ends the
        // test before the text is read.
        ASSERT_EQ(result.verdict, Verdict::Unable) << c.M;
        const std::vector<std::string> lines =
            verdictLines(1, worked1, own1, settings, request, result);
        EXPECT_TRUE(lines.back().starts_with(c.start)) << "M " << c.M << ": " << lines.back();
    }
}

TEST(VerdictLines, ShortNumbers) {
    struct Case {
        double value;
        bool down;
        const char* text;
    };
    // With down set the value goes towards minus infinity, not towards zero: 86.419 gives 86.41,
    // but -17.181 gives -17.19. A negative that rounds to nothing loses its sign.
    const Case cases[] = {
        {2.5, false, "2.5"},
        {3, false, "3"},
        {86.4149, false, "86.41"},
        {86.419, true, "86.41"},
        {89.9999, true, "89.99"},
        {89.9999, false, "90"},
        {-17.181, true, "-17.19"},
        {0.004, false, "0"},
        {-0.004, false, "0"},
        {12345678, false, "1.234568E+07"},
        // Beyond a single's range the double's digits, no "inf".
        {1e39, false, "1E+39"},
        {-2.5e300, true, "-2.5E+300"},
        {3.4e38, false, "3.4E+38"},
    };
    for (const Case& c : cases) EXPECT_EQ(shortNumber(c.value, c.down), c.text) << c.value;
}

// The short form as formatUsing lays it out, blanks and trailing zeros taken
// off: what the short form's own path must give byte for byte.
std::string shortNumberByPattern(double value, bool down) {
    // The pattern has seven places before the point, so larger and non-finite values are handed
    // back to shortNumber itself; for them the comparison proves nothing, and the table above has
    // to cover them.
    if (!std::isfinite(value) || std::fabs(value) >= 1e6) return shortNumber(value, down);
    if (down) value = std::floor(value * 100.0) / 100.0;
    std::string text = formatUsing("#######.##", value);
    // The pattern pads on the left. Zeros are then dropped only as far as the point, so 100.00
    // becomes "100." and then "100", keeping its own zeros.
    text.erase(0, text.find_first_not_of(' '));
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    // A small negative such as -0.004 is stripped down to "-0", which must read as plain zero.
    return text == "-0" ? "0" : text;
}

TEST(VerdictLines, ShortNumbersAsThePatternLaysThemOut) {
    // Halves of a hundredth that binary holds exactly (0.125, 0.375) stand beside ones it cannot
    // (1.005, 2.675), where the stored value decides the rounding. Those just under a million may
    // carry into a seventh digit: 999999.999 rounds to 1000000.
    const double edges[] = {
        0.0,
        -0.0,
        0.005,
        -0.005,
        0.004999999999999999,
        0.015,
        0.025,
        1.005,
        2.675,
        0.1,
        0.7,
        10.1,
        100.05,
        999999.99,
        999999.994,
        999999.995,
        999999.999,
        -999999.99,
        -999999.995,
        -999999.999,
        999999.9999999999,
        1e-300,
        -1e-300,
        4.9e-324,
        1.9073486328125e-06,
        123456.785,
        0.125,
        0.375,
        5e-3,
        9.995,
        99.995,
    };
    for (const double edge : edges)
        for (const double x : {edge, -edge})
            for (const bool down : {false, true})
                EXPECT_EQ(shortNumber(x, down), shortNumberByPattern(x, down)) << x << down;

    std::mt19937_64 random(21);
    std::uniform_real_distribution<double> uniform(-1e6, 1e6);
    std::uniform_real_distribution<double> exponent(-8, 6);
    // The largest draw gives 999999.99 + 0.005 = 999999.995, still below the million where the
    // reference would stop being independent.
    std::uniform_int_distribution<int> cents(-99999999, 99999999);
    for (int i = 0; i < 100000; ++i) {
        // Direction alternates by twos and the sign of spread by threes, so both signs meet both
        // directions.
        const bool down = (i & 1) != 0;
        // For example, 1234 gives 12.345, halfway between 12.34 and 12.35 but for the binary
        // error.
        const double near = cents(random) / 100.0 + 0.005;  // next to a rounding's midpoint
        // Drawing the exponent evenly gives tiny values as often as large ones; the uniform draw
        // would hardly ever come near zero.
        const double spread = std::pow(10.0, exponent(random)) * (i % 3 == 0 ? -1 : 1);
        // ASSERT ends the test at the first mismatch instead of reporting up to 300000 of them.
        for (const double x : {uniform(random), near, spread})
            ASSERT_EQ(shortNumber(x, down), shortNumberByPattern(x, down)) << x << down;
    }
}

}  // namespace
}  // namespace af
