#include "base/number_reading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "base/number_forms.h"

namespace af {
namespace {

// As the fleet file's reader feeds a field: every character, also those after
// the number's end.
NumberReading readingOf(std::string_view text) {
    NumberReading reading;
    for (const char c : text) readCharacter(reading, c);
    return reading;
}

// As the fleet file's reader feeds a field's runs of characters, pieces of
// 7 here, so that runs of digits are cut anywhere.
NumberReading readingInRuns(std::string_view text) {
    NumberReading reading;
    for (std::size_t at = 0; at < text.size(); at += 7) readCharacters(reading, text.substr(at, 7));
    return reading;
}

bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

constexpr double denormMin = 4.9406564584124654e-324;

// Fields far longer than any text a prompt is given, and the rounding edges
// that need many digits: what they are worth, worked out by hand, from a
// reading that keeps no more than its limit of digits.
TEST(NumberReading, KeepsAnyLengthShort) {
    const std::string zeros(2'000'000, '0');
    const std::string many(1000, '9');
    const std::string thousandZeros(1000, '0');
    // 5 x 2^-1075, halfway between the doubles 2 and 3 x 2^-1074: its 753
    // digits round to the even 2, any nonzero digit after them to 3.
    const std::string halfway =
        "." + std::string(322, '0') +
        "1235164114603116360441421982170553430912649506535811911063964206251688768175521879663249"
        "5909040899809494914117386142943273166417758898494909969369900269546953157517829757785113"
        "1961454291962245525922179659014249682680762501596852288391246096828118349318292403785007"
        "9288463495185315596413977927566646391716920467598900776562329863178978731138323263641361"
        "0028187003242749988548299735227010414083113118928696725368169503983880965288753370088162"
        "3368004844756702677687292583305671118833393020810798402309572336459201502650287654245243"
        "8269585569329582311976245631182694093981811968664021194550933617424883411754493169429396"
        "2814151377997828762227753627594656845418127389593474333997484162024852910514256592725698"
        "1069188614130727188467062660492956638336181640625";
    struct Case {
        const char* name;
        std::string text;
        double value;
    };
    const Case cases[] = {
        {"leading zeros", zeros + "42", 42},
        {"a long fraction", "1." + zeros + "5", 1},
        {"a long whole number", "1" + zeros, INFINITY},
        {"brought back by its exponent", "5" + zeros + "E-2000000", 5},
        {"far past the point, brought back", "." + zeros + "25E2000001", 2.5},
        {"an exponent of many digits", "2E" + zeros + "3", 2000},
        {"an exponent beyond any count", "1E-" + std::string(100, '9'), 0},
        {"an exponent beyond any count, upwards", "1E" + std::string(100, '9'), INFINITY},
        {"negative, far past the point", "-." + zeros + "1", 0},
        {"nines that round up", "1." + many, 2},
        {"nines scaled down", "0." + many + "e-300", 1e-300},
        {"nines scaled back", many + "e-990", 1e10},
        {"a one between zeros", thousandZeros + "1" + thousandZeros, INFINITY},
        {"far past the point, brought back again", "." + thousandZeros + "1e1001", 1},
        {"halfway, to even", halfway, 2 * denormMin},
        {"halfway and a far one", halfway + "0000000001", 3 * denormMin},
        {"halfway and a one past the kept digits", halfway + thousandZeros + "1", 3 * denormMin},
        {"halfway and zeros past the kept digits", halfway + thousandZeros + "0", 2 * denormMin},
        {"hex beyond a double", "&H" + std::string(300, 'f'), INFINITY},
        {"octal beyond a double", "&O" + std::string(400, '7'), INFINITY},
        {"hex after many zeros", "&H" + thousandZeros + "1", 1},
    };
    for (const Case& c : cases) {
        for (const NumberReading& reading : {readingOf(c.text), readingInRuns(c.text)}) {
            EXPECT_LE(reading.digits.size(), 800u) << c.name;
            EXPECT_TRUE(sameBits(numberValue(reading), c.value))
                << c.name << ": " << numberValue(reading);
        }
    }
}

// A field is fed to its end; what follows the number must not change it.
TEST(NumberReading, IgnoresWhatFollowsTheNumber) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"12abc34", 12}, {"1.2.3", 1.2},  {"1e5e5", 1e5},    {"2e+-5", 2}, {".e5", 0},
        {"&H1G1", 1},    {"&8 7", 0},     {"&O78", 7},       {"-&H10", 0}, {"\r5", 0},
        {"1E+x9", 1},    {"- 5 x 6", -5}, {"&H 1 0 z1", 16}, {"+.", 0},    {"5. .5", 5},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(sameBits(numberValue(readingOf(c.text)), c.value))
            << '"' << c.text << "\" reads as " << numberValue(readingOf(c.text));
        EXPECT_TRUE(sameBits(numberValue(readingInRuns(c.text)), c.value))
            << '"' << c.text << "\" in runs reads as " << numberValue(readingInRuns(c.text));
    }
}

}  // namespace
}  // namespace af
