/*
 * Feeds number texts one character at a time into a NumberField, takes the shortened text back
 * with boundedText, and requires parseNumber to make the same double of it as of the full text.
 * The first test uses parseNumber on the full text as its yardstick. The second uses texts
 * millions of characters long and compares with fixed values instead. In both, the long inputs
 * must also come back shorter than 820 characters, so the field can't pass by simply keeping what
 * it was given.
 */
#include "files/number_field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "base/number_forms.h"

namespace af {
namespace {

// The field sees the characters in order and without knowing the length, so what it keeps has to
// be right after any prefix. An empty text gives a field that was never added to.
NumberField fieldOf(std::string_view text) {
    NumberField field;
    for (const char c : text) addCharacter(field, c);
    return field;
}

// Compares the bytes because == takes 0.0 and -0.0 for equal, and the sign of a zero result for
// texts such as "-0" is part of what must agree.
bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The short text reads as the whole one, on the grammar's every turn and on
// the rounding edges that need many digits.
TEST(NumberField, ReadsAsTheWholeText) {
    // A thousand digits is more than the 820 characters allowed below, so these texts can't pass
    // through whole.
    const std::string many(1000, '9');
    const std::string zeros(1000, '0');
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
    // Short texts, complete and broken off: signs, points and exponents without digits, blanks in
    // odd places, both exponent letters, values around the limits of double and single, and the &
    // prefixes with good and bad digits.
    const char* texts[] = {
        "",
        "   ",
        "\t\n 5",
        "\r5",
        "12abc",
        "1 2",
        "1\t2",
        "1\r\n2",
        "+",
        "-",
        ".",
        "+.",
        "-.5",
        "-0",
        "-0.0e9",
        "0",
        "000",
        "007.50",
        ".0001",
        "1.2.3",
        "1e",
        "1e+",
        "1e-",
        "1E5",
        "1d5",
        "1D-5",
        "2e+-5",
        "1e5e5",
        ".e5",
        "e5",
        "0e999999",
        "1e308",
        "1e309",
        "1.7976931348623157e308",
        "1.7976931348623158e308",
        "4.9e-324",
        "2.4e-324",
        "2.5e-324",
        "1e-400",
        "3.4028235e38",
        "3.4028236e38",
        "&H",
        "&H10",
        "&h ff",
        "& H 1 0",
        "&O17",
        "&o",
        "&17",
        "&8",
        "&9",
        "&",
        "&x",
        "-&H10",
        "&H0000000000000000000001",
        "&HFFFFFFFFFFFFFFFFF",
        "&O7777777777777777777777",
    };
    for (const char* text : texts) {
        const std::string bounded = boundedText(fieldOf(text));
        EXPECT_TRUE(sameBits(parseNumber(bounded), parseNumber(text)))
            << '"' << text << "\" as \"" << bounded << '"';
    }
    // Here digits must be dropped. A nonzero digit after a thousand zeros still has to tip the
    // halfway case upwards, and zeros dropped before the exponent have to be counted.
    const std::string longTexts[] = {
        "1." + many,
        "0." + many + "e-300",
        many + "e-990",
        zeros + "1" + zeros,
        "." + zeros + "1e1001",
        halfway,
        halfway + "0000000001",
        halfway + zeros + "1",
        halfway + zeros + "0",
        "&H" + std::string(300, 'f'),
        "&O" + std::string(400, '7'),
        "&H" + zeros + "1",
    };
    // Checks the two anchors on the full texts first: 4.94e-324 is the smallest positive double,
    // so the results must be exactly 2 and 3 of it. If these failed, the comparisons below would
    // prove little.
    ASSERT_EQ(parseNumber(halfway), 2 * 4.9406564584124654e-324);
    ASSERT_EQ(parseNumber(halfway + zeros + "1"), 3 * 4.9406564584124654e-324);
    for (const std::string& text : longTexts) {
        const std::string bounded = boundedText(fieldOf(text));
        // The limit leaves room for the 753 digits of the halfway text, which can't be shortened
        // without losing the tie.
        EXPECT_LT(bounded.size(), 820u) << text.substr(0, 40);
        EXPECT_TRUE(sameBits(parseNumber(bounded), parseNumber(text)))
            << text.substr(0, 40) << "... as " << bounded.substr(0, 40);
    }
}

// Fields far longer than any text parseNumber is given elsewhere: what they
// are worth, worked out by hand.
TEST(NumberField, KeepsAnyLengthShort) {
    const std::string zeros(2'000'000, '0');
    struct Case {
        const char* name;
        std::string text;
        double value;
    };
    // The zeros and the exponent have to cancel exactly: "5" with 2000000 zeros and E-2000000 is
    // 5, and 25 after a point and 2000000 zeros, times 10 to the 2000001, is 2.5.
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
    };
    for (const Case& c : cases) {
        const std::string bounded = boundedText(fieldOf(c.text));
        EXPECT_LT(bounded.size(), 820u) << c.name;
        // With the bits compared, the negative text too small for a double has to give plain 0,
        // not -0.
        EXPECT_TRUE(sameBits(parseNumber(bounded), c.value))
            << c.name << ": " << parseNumber(bounded) << " from " << bounded.substr(0, 40);
    }
}

}  // namespace
}  // namespace af
