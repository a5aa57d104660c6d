#include "base/number_forms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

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

TEST(NumberToBareText, DropsOnlyThePlusBlank) {
    struct Case {
        float x;
        const char* text;
    };
    const Case cases[] = {
        {5.0f, "5"},      {0.025f, ".025"}, {-2.5f, "-2.5"},
        {1e20f, "1E+20"}, {-inf, "-inf"},   {inf, "inf"},
    };
    for (const Case& c : cases) EXPECT_EQ(numberToBareText(c.x), c.text) << c.text;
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
        // Whole numbers: up to 16 digits as they are, from 17 rounded to 16.
        {"################", 9999999999999998.0, "9999999999999998"},
        {"#################", 12345678901234568.0, "12345678901234570"},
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

TEST(NumberForms, TextOfASingleReadsBackToIt) {
    // Seven digits do not always hold a single, but they come back to the
    // same seven digits: the text is what files store.
    for (const float x : {0.1f, 1.0f / 3.0f, 2.675f, 12345678.0f, 1.5e-7f, 3e38f, -7.25e-20f}) {
        const std::string text = numberToText(x);
        EXPECT_EQ(numberToText(static_cast<float>(parseNumber(text))), text) << text;
        EXPECT_EQ(numberToText(parseSingle(text)), text) << text;
    }
    // Except right above 1E-38 and 1E+28, the only such places among all
    // singles: the single nearest the text lies below the power of ten, where
    // seven digits are a decade finer.
    struct Case {
        float x;
        const char* text;
        const char* again;
    };
    const Case cases[] = {
        {0x1.b38fcp-127f, " 1E-38", " 9.999999E-39"},
        {-0x1.027e76p+93f, "-1E+28", "-9.999999E+27"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(numberToText(c.x), c.text);
        EXPECT_EQ(numberToText(parseSingle(c.text)), c.again) << c.text;
    }
}

// Random values, with a fixed seed so that a failure comes back.
struct RandomValues {
    std::mt19937_64 random{866};

    int below(int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }

    // Any bit pattern: every exponent, denormals, infinities and NaNs.
    double anyDouble() {
        const std::uint64_t bits = random();
        double x;
        static_assert(sizeof x == sizeof bits);
        std::memcpy(&x, &bits, sizeof x);
        return x;
    }
    float anySingle() {
        const auto bits = static_cast<std::uint32_t>(random());
        float x;
        static_assert(sizeof x == sizeof bits);
        std::memcpy(&x, &bits, sizeof x);
        return x;
    }
    // A decimal of up to `wholeMax` digits before the point and `fractionMax`
    // after it, with nines and fives often, so that carries and ties on the
    // rounding digit come up.
    double decimal(int wholeMax, int fractionMax) {
        static const char digits[] = "0123456789999955";
        std::string text = below(2) ? "-" : "";
        const int whole = below(wholeMax + 1);
        const int fraction = below(fractionMax + 1);
        for (int i = 0; i < whole; ++i) text += digits[below(sizeof digits - 1)];
        text += '.';
        for (int i = 0; i < fraction; ++i) text += digits[below(sizeof digits - 1)];
        if (whole == 0 && fraction == 0) text += '0';
        return std::strtod(text.c_str(), nullptr);
    }
};

// The digit positions of a pattern: `whole` "#" signs, then "." and
// `fraction` more when there are any.
struct Pattern {
    int whole = 0;
    int fraction = 0;
    std::string text() const {
        return std::string(static_cast<std::size_t>(whole), '#') +
               (fraction > 0 ? "." + std::string(static_cast<std::size_t>(fraction), '#') : "");
    }
    int width() const { return whole + (fraction > 0 ? fraction + 1 : 0); }
};

// The digits of a form, without the marks around them ("%", blanks).
std::string numberPart(const std::string& text) {
    const std::size_t first = text.find_first_not_of("% ");
    return first == std::string::npos ? std::string() : text.substr(first);
}

// The three forms a pattern's text takes, as expressions.
struct PatternForms {
    // Blanks, sign and digits, exactly the pattern's width; a 0 before the
    // point where there is room for it.
    std::regex fits;
    // "%" and the same with up to four positions more.
    std::regex wider;
    // "%" and a mantissa of as many digits as the pattern has positions.
    std::regex far;
};

PatternForms formsOf(const Pattern& pattern) {
    const std::string point = "\\.[0-9]{";
    const std::string fraction =
        pattern.fraction > 0 ? point + std::to_string(pattern.fraction) + "}" : "";
    const int significant = std::max(pattern.whole + pattern.fraction, 1);
    const std::string mantissa =
        significant > 1 ? point + std::to_string(significant - 1) + "}" : "";
    return {std::regex("( *-?([1-9][0-9]*|0)|-)" + fraction),
            std::regex("%-?[1-9][0-9]*" + fraction),
            std::regex("%-?[1-9]" + mantissa + "E[-+][0-9]{2,3}")};
}

TEST(FormatUsing, FillsThePatternOrMarksTheOverflow) {
    constexpr int mostWhole = 7;
    constexpr int mostFraction = 6;
    std::vector<std::vector<PatternForms>> forms(mostWhole + 1);
    for (int m = 1; m <= mostWhole; ++m)
        for (int d = 0; d <= mostFraction; ++d) forms[m].push_back(formsOf({m, d}));

    RandomValues values;
    for (int trial = 0; trial < 30000; ++trial) {
        const Pattern pattern{1 + values.below(mostWhole), values.below(mostFraction + 1)};
        const int m = pattern.whole;
        const int d = pattern.fraction;
        const int w = pattern.width();
        const double x = values.below(4) == 0 ? values.anyDouble() : values.decimal(m + 8, d + 3);
        const std::string text = formatUsing(pattern.text(), x);
        const std::string where = "pattern " + pattern.text() + ", x = " + std::to_string(x) +
                                  " (" + std::to_string(trial) + "): \"" + text + "\"";

        if (!std::isfinite(x)) {
            // Right-aligned into the pattern's width, or marked when longer.
            const std::string word = std::isnan(x) ? "nan" : x < 0 ? "-inf" : "inf";
            const std::string fitted =
                static_cast<int>(word.size()) <= w
                    ? std::string(static_cast<std::size_t>(w) - word.size(), ' ') + word
                    : "%" + word;
            EXPECT_EQ(text, fitted) << where;
            continue;
        }

        const PatternForms& form = forms[m][d];
        const std::string number = numberPart(text);
        const double shown = parseNumber(number);
        const bool far = std::regex_match(text, form.far);
        if (std::regex_match(text, form.fits)) {
            EXPECT_EQ(static_cast<int>(text.size()), w) << where;
        } else if (std::regex_match(text, form.wider)) {
            const int extra = static_cast<int>(text.size()) - 1 - w;
            EXPECT_GE(extra, 1) << where;
            EXPECT_LE(extra, 4) << where;
        } else if (far) {
            // Only where four more positions do not hold it.
            const int sign = x < 0 ? 1 : 0;
            EXPECT_GE(std::fabs(shown), std::pow(10.0, m + 4 - sign)) << where;
        } else {
            ADD_FAILURE() << where << " is none of the forms";
        }

        // The value shown is x rounded to the last place shown.
        double place = std::pow(10.0, -d);
        if (far) {
            const int power = std::stoi(number.substr(number.find('E') + 1));
            place = std::pow(10.0, power - (std::max(m + d, 1) - 1));
        }
        EXPECT_LE(std::fabs(shown - x), place / 2 + 1e-15 * std::fabs(x)) << where;

        // The text read back and formatted again is the same text, but for a
        // negative value shown as zero: zero has no sign.
        const std::string again = formatUsing(pattern.text(), shown);
        if (shown == 0 && text.find('-') != std::string::npos) {
            EXPECT_EQ(again, formatUsing(pattern.text(), 0.0)) << where;
        } else {
            EXPECT_EQ(again, text) << where;
        }
    }
}

TEST(NumberToText, SevenDigitsThatReadBackToThemselves) {
    // A sign place, then a whole number of up to seven digits, or up to seven
    // before the point and up to seven after it, or one digit and up to six
    // after the point with an exponent: no 0 before the point, no trailing
    // zero after it.
    const std::regex form(
        "[ -](0|[1-9][0-9]{0,6}|([1-9][0-9]{0,6})?\\.[0-9]{0,6}[1-9]|"
        "[1-9](\\.[0-9]{0,5}[1-9])?E([-+])([0-9]{2}))");
    const std::regex powerOfTen("[ -]1E[-+][0-9]{2}");
    const std::regex nines("[ -]9\\.999999E[-+][0-9]{2}");
    RandomValues values;
    for (int trial = 0; trial < 30000; ++trial) {
        const float x = trial % 2 ? values.anySingle() : static_cast<float>(values.decimal(9, 9));
        const std::string text = numberToText(x);
        const std::string where =
            "x = " + std::to_string(x) + " (" + std::to_string(trial) + "): \"" + text + "\"";
        EXPECT_EQ(formatNumber(x), text + " ") << where;
        if (!std::isfinite(x)) continue;

        std::smatch parts;
        ASSERT_TRUE(std::regex_match(text, parts, form)) << where;
        EXPECT_EQ(text[0] == '-', x < 0) << where;
        std::string digits;
        for (const char c : text.substr(0, text.find('E')))
            if ((c >= '1' && c <= '9') || (c == '0' && !digits.empty())) digits += c;
        if (text.find('.') == std::string::npos)
            while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
        EXPECT_LE(digits.size(), 7u) << where << ": more than seven significant digits";
        // The exponent only where the plain form would need more than seven
        // digits before the point or more than seven after it.
        if (parts[5].matched) {
            const int power = std::stoi(parts[5].str());
            const auto mantissaDigits =
                static_cast<int>(parts[3].length() > 0 ? parts[3].length() : 1);
            if (parts[4] == "+") {
                EXPECT_GE(power, 7) << where;
            } else {
                EXPECT_GE(power + mantissaDigits - 1, 8) << where;
            }
        }

        // The value shown is x rounded to seven digits.
        const double shown = parseNumber(text);
        if (x != 0) {
            const double place = std::pow(10.0, std::floor(std::log10(std::fabs(shown))) - 6);
            EXPECT_LE(std::fabs(shown - x), place / 2 + 1e-15 * std::fabs(x)) << where;
        } else {
            EXPECT_EQ(shown, 0) << where;
        }

        // Read back as the single it stands for, it shows the same text.
        // Only right above a power of ten can the nearest single lie below
        // it, where seven digits are a decade finer.
        const std::string again = numberToText(parseSingle(text));
        if (again != text) {
            EXPECT_TRUE(std::regex_match(text, powerOfTen)) << where;
            EXPECT_TRUE(std::regex_match(again, nines)) << where << " shows as \"" << again << "\"";
        }
    }
}

}  // namespace
}  // namespace af
