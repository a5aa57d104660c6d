#include "base/number_forms.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

namespace af {
namespace {

constexpr float inf = std::numeric_limits<float>::infinity();
constexpr double infD = std::numeric_limits<double>::infinity();

TEST(NumberToText, Table) {
    struct Case {
        float x;
        const char* text;
    };
    const Case cases[] = {
        // The documented rows.
        {0.0f, " 0"},
        {5.0f, " 5"},
        {-2.5f, "-2.5"},
        {-0.5f, "-.5"},
        {0.025f, " .025"},
        {1.0f / 3.0f, " .3333333"},
        {100.0f, " 100"},
        {1234567.0f, " 1234567"},
        {12345678.0f, " 1.234568E+07"},
        {0.0000001f, " .0000001"},
        {0.00000015f, " 1.5E-07"},
        // Seven digits before the point is the last plain form.
        {9999999.0f, " 9999999"},
        {10000000.0f, " 1E+07"},
        {9999999.5f, " 1E+07"},  // the single nearest 9999999.5 is 10000000
        {1000000.0f, " 1000000"},
        {-12345678.0f, "-1.234568E+07"},
        // Rounding to 7 digits, with carries into a new leading digit.
        {1234567.5f, " 1234568"},
        {8388607.5f, " 8388608"},
        {12345.67f, " 12345.67"},   // stored as 12345.669921875
        {123.45675f, " 123.4567"},  // stored as 123.456748962...
        {0.01f, " .01"},            // stored as .00999999977...
        {1e-8f, " 1E-08"},          // stored as 9.99999993...E-09
        {1e11f, " 1E+11"},          // stored as 99999997952
        {0.1f, " .1"},
        // Exponent -7 is the last plain one after the point.
        {0.0000012f, " .0000012"},
        {0.00000012f, " 1.2E-07"},
        {0.0000003f, " .0000003"},
        {0.00000003f, " 3E-08"},
        // Range ends of a single.
        {FLT_MAX, " 3.402823E+38"},
        {-FLT_MAX, "-3.402823E+38"},
        {FLT_MIN, " 1.175494E-38"},
        {std::numeric_limits<float>::denorm_min(), " 1.401298E-45"},
        {-0.0f, " 0"},
        {inf, " inf"},
        {-inf, "-inf"},
        {std::numeric_limits<float>::quiet_NaN(), " nan"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(numberToText(c.x), c.text) << "x = " << c.x;
        EXPECT_EQ(formatNumber(c.x), std::string(c.text) + " ") << "x = " << c.x;
    }
}

TEST(FormatNumber, EndsWithExactlyOneSpace) {
    EXPECT_EQ(formatNumber(-2.5f), "-2.5 ");
    EXPECT_EQ("Cargo=" + formatNumber(12.0f), "Cargo= 12 ");
}

TEST(FormatUsing, Table) {
    struct Case {
        const char* pattern;
        double x;
        const char* text;
    };
    const Case cases[] = {
        // The documented rows.
        {"###.###", 0.975, "  0.975"},
        {"###.###", 12.5, " 12.500"},
        {"###.###", -1.5, " -1.500"},
        {"###.###", -0.0004, " -0.000"},
        {"###", 50, " 50"},
        {"###", 0, "  0"},
        {"###", 2.5, "  3"},
        {"###", 999.5, "%1000"},
        {"####.##", 2.5, "   2.50"},
        {"####.##", 0.5, "   0.50"},
        {"####.##", 1234.567, "1234.57"},
        {"####.##", 12345.6, "%12345.60"},
        {"####.##", static_cast<double>(2.675f), "   2.67"},
        // Rounding is decimal on the 16 digits, not on the binary value.
        {"####.##", 2.675, "   2.68"},
        {"###.###", 1.0005, "  1.001"},
        {"###.###", 0.0005, "  0.001"},
        {"###.###", 0.00049, "  0.000"},
        {"###.###", -0.0005, " -0.001"},
        {"###.###", 999.9995, "%1000.000"},
        {"###.###", 999.9994, "999.999"},
        {"###.###", 1e-300, "  0.000"},
        {"###", 0.4999, "  0"},
        {"###", -0.4, " -0"},
        {"###", -0.0, "  0"},
        {"###", -99.4, "-99"},
        {"###", -99.5, "%-100"},
        {"###", 999, "999"},
        {"####.##", 9999.994, "9999.99"},
        {"####.##", 9999.995, "%10000.00"},
        {"####.##", -0.005, "  -0.01"},
        // Up to four positions too wide: the digits after the "%".
        {"###.###", 1234567, "%1234567.000"},
        {"###", -123456, "%-123456"},
        {"####.##", 12345678, "%12345678.00"},
        {"####.##", -1234567, "%-1234567.00"},
        // Wider still: a mantissa of as many digits as the pattern holds.
        {"###.###", 12345678, "%1.23457E+07"},
        {"###", 12345678, "%1.23E+07"},
        {"###", -1234567, "%-1.23E+06"},
        {"####.##", 123456789, "%1.23457E+08"},
        {"####.##", -12345678, "%-1.23457E+07"},
        {"###", 99949999, "%9.99E+07"},
        {"###", 99950000, "%1.00E+08"},
        {"###", 1e8, "%1.00E+08"},
        {"###", 1e100, "%1.00E+100"},
        {"###", 1.7976931348623157e308, "%1.80E+308"},
        // Values that are not numbers keep the pattern's width.
        {"###.###", infD, "    inf"},
        {"####.##", -infD, "   -inf"},
        {"###", std::numeric_limits<double>::quiet_NaN(), "nan"},
        {"###", -infD, "%-inf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatUsing(c.pattern, c.x), c.text)
            << "pattern " << c.pattern << ", x = " << c.x;
    }
}

TEST(ParseNumber, Table) {
    struct Case {
        const char* name;
        std::string text;
        double value;
    };
    const Case cases[] = {
        {"empty", "", 0},
        {"blank", " \t\n", 0},
        {"plain", "12", 12},
        {"leading blanks", " \t\n12", 12},
        {"leading CR is no blank", "\r12", 0},
        {"blank inside", "1 2", 12},
        {"CR LF inside", "1\r\n2", 12},
        {"letters end it", "12abc", 12},
        {"comma ends it", "1,5", 1},
        {"no number", "abc", 0},
        {"negative", "-2.5", -2.5},
        {"plus", "+3", 3},
        {"blank after sign", "- 5", -5},
        {"sign alone", "-", 0},
        {"point first", ".5", 0.5},
        {"point last", "5.", 5},
        {"second point ends it", "1.2.3", 1.2},
        {"exponent E", "1E3", 1000},
        {"exponent e", "1e3", 1000},
        {"exponent D", "1D3", 1000},
        {"exponent d negative", "1d-2", 0.01},
        {"exponent plus", "25E+1", 250},
        {"exponent without digits", "1E", 1},
        {"exponent sign only", "1E+", 1},
        {"blank before exponent digits", "2.5E 1", 25},
        {"no exponent without digits", ".E5", 0},
        {"tenth", "0.1", 0.1},
        {"correctly rounded tie", "9007199254740993", 9007199254740992.0},
        {"hex", "&H1F", 31},
        {"hex lower case", "&hff", 255},
        {"hex ends at non-digit", "&H1G", 1},
        {"hex without digits", "&H", 0},
        {"hex past 2^53", "&HFFFFFFFFFFFFFFFF", 18446744073709551616.0},
        {"octal O", "&O17", 15},
        {"octal o", "&o777", 511},
        {"octal digits directly", "&17", 15},
        {"octal ends at 8", "&178", 15},
        {"ampersand then 8", "&8", 0},
        {"ampersand alone", "&", 0},
        {"sign before ampersand", "-&H10", 0},
        {"beyond double", "1e400", infD},
        {"beyond double negative", "-1e400", -infD},
        {"below double", "1e-400", 0},
        {"denormal", "1e-310", 1e-310},
        {"smallest denormal", "4.9e-324", std::numeric_limits<double>::denorm_min()},
        {"exponent digits beyond any integer", "1E99999999999999999999999", infD},
        {"negative exponent digits beyond any integer", "1E-99999999999999999999999", 0},
        {"many zeros after the point", "0." + std::string(1000, '0') + "1E1001", 1},
        // Exponents past any small limit still meet the digits' own scale.
        {"exponent beyond 100000 meets the zeros", "0." + std::string(200000, '0') + "1e200001", 1},
        {"negative exponent beyond 100000 meets the digits",
         "1" + std::string(200000, '0') + "e-200000", 1},
        {"saturated exponent after many zeros",
         "0." + std::string(200000, '0') + "1E99999999999999999999999", infD},
        {"thousand digits", "1" + std::string(999, '0'), infD},
        {"thousand digits scaled back", "1" + std::string(999, '0') + "E-999", 1},
        // Past the digits kept, a nonzero digit still breaks the tie upwards.
        {"far digit breaks a tie", "9007199254740993." + std::string(900, '0') + "1",
         9007199254740994.0},
        {"hex beyond double", "&H" + std::string(300, 'F'), infD},
        {"octal largest power", "&O1" + std::string(341, '0'), std::ldexp(1.0, 1023)},
        {"octal beyond double", "&O2" + std::string(341, '0'), infD},
    };
    for (const Case& c : cases) EXPECT_EQ(parseNumber(c.text), c.value) << c.name;
}

// A value kept as a single is the nearest single to parseNumber's double,
// wherever it is read: next to a single's midpoint a text of 17 or more
// digits reads as the midpoint itself, which then rounds to even.
TEST(ParseSingle, RoundsThroughTheDouble) {
    struct Case {
        const char* name;
        std::string text;
        float value;
    };
    const Case cases[] = {
        {"just below the midpoint under -1", "-0.99999997019767761230468749999", -1.0f},
        {"the single below it", "-0.99999994", -0x1.fffffep-1f},
        {"just above the midpoint after 1", "1.00000005960464477539062500000001", 1.0f},
        {"just below it", "1.0000000596046447753906249", 1.0f},
        {"midpoint after 1 + 2^-23, to even", "1.000000178813934326171875", 0x1.000004p+0f},
        {"hex tie to even", "&H1000001", 16777216.0f},
        {"hex rounds up", "&H1000003", 16777220.0f},
        {"largest single", "3.4028234663852886e38", FLT_MAX},
        {"the double below the midpoint to infinity", "3.4028235677973362e38", FLT_MAX},
        {"a text just below that midpoint reads as it", "340282356779733661637539395458142568447",
         std::numeric_limits<float>::infinity()},
        {"negative beyond a single", "-1e39", -std::numeric_limits<float>::infinity()},
        {"negative below a single is 0, not -0", "-1e-50", 0.0f},
        {"negative", "-2.5", -2.5f},
        {"no number", "x", 0.0f},
    };
    for (const Case& c : cases) {
        const float got = parseSingle(c.text);
        EXPECT_EQ(got, c.value) << c.name;
        EXPECT_EQ(std::signbit(got), std::signbit(c.value)) << c.name;
    }
}

TEST(ScanNumber, EndsAfterTheLastCharacterOfTheNumber) {
    struct Case {
        const char* text;
        std::size_t end;
    };
    const Case cases[] = {
        {"12  ", 2},  {"1 2x", 3}, {"  ", 2},  {"abc", 0}, {"1E", 2},
        {"&H1F,", 4}, {"&", 1},    {"-  ", 1}, {"\r5", 0}, {"1.2.3", 3},
    };
    for (const Case& c : cases) EXPECT_EQ(scanNumber(c.text).end, c.end) << '"' << c.text << '"';
}

TEST(ParseNumber, HugeInputsFinish) {
    // A million digits, and an exponent of a hundred thousand digits.
    EXPECT_EQ(parseNumber(std::string(1000000, '7')), infD);
    EXPECT_EQ(parseNumber("0." + std::string(1000000, '0') + "5"), 0);
    EXPECT_EQ(parseNumber("1E" + std::string(100000, '9')), infD);
    EXPECT_EQ(parseNumber("&O" + std::string(1000000, '7')), infD);
}

TEST(NumberForms, TextOfEverySingleReadsBackToIt) {
    // Seven digits do not always hold a single, but they must come back to
    // the same seven digits: the text is what files store.
    for (const float x : {0.1f, 1.0f / 3.0f, 2.675f, 12345678.0f, 1.5e-7f, 3e38f, -7.25e-20f}) {
        const std::string text = numberToText(x);
        EXPECT_EQ(numberToText(static_cast<float>(parseNumber(text))), text) << text;
    }
}

}  // namespace
}  // namespace af
