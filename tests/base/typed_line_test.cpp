/*
 * Tables of finished lines are run through interpretTypedLine, which needs no display and gives a
 * verdict together with a number or a text. The first table covers the numeric kinds, where
 * syntax, range and rounding to single or double decide. The second covers text, with its blanks,
 * commas and quotes. A refused line is either a redo or an overflow.
 */
#include "base/typed_line.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "base/cp866.h"

namespace af {
namespace {

// With names, a failed comparison prints words instead of raw enum values. The last return serves
// a value outside the three enumerators.
const char* verdictName(LineVerdict v) {
    switch (v) {
        case LineVerdict::ok:
            return "ok";
        case LineVerdict::redo:
            return "redo";
        case LineVerdict::overflow:
            return "overflow";
    }
    return "?";
}

TEST(TypedLine, Numbers) {
    constexpr auto single = InputKind::singleNumber;
    constexpr auto dbl = InputKind::doubleNumber;
    struct Case {
        const char* line;
        InputKind kind;
        LineVerdict verdict;
        double number;
    };
    // The largest single is about 3.40282347e38 and the halfway point to 2^128 about
    // 3.40282357e38, so 3.40282356e38 still rounds down to FLT_MAX. The 39-digit number lies 1
    // below that halfway point, but as a double it lands on the point itself, and the second
    // rounding goes to infinity. "1e309x" is a redo, so bad syntax outranks overflow.
    const Case cases[] = {
        {"12", single, LineVerdict::ok, 12},
        {"", single, LineVerdict::ok, 0},
        {"  \t ", single, LineVerdict::ok, 0},
        {"1 2", single, LineVerdict::ok, 12},
        {" 12 \t", single, LineVerdict::ok, 12},
        {"-2.5", single, LineVerdict::ok, -2.5},
        {"1E", single, LineVerdict::ok, 1},
        {"&H1F", single, LineVerdict::ok, 31},
        {"-", single, LineVerdict::ok, 0},
        {"12abc", single, LineVerdict::redo, 0},
        {"abc", single, LineVerdict::redo, 0},
        {"1,2", single, LineVerdict::redo, 0},
        {",", single, LineVerdict::redo, 0},
        {"1 -2", single, LineVerdict::redo, 0},
        {"1.5.3", single, LineVerdict::redo, 0},
        {"\"5\"", single, LineVerdict::redo, 0},
        // A single comes back rounded to float; a double keeps its digits.
        {"0.1", single, LineVerdict::ok, static_cast<double>(0.1f)},
        {"0.1", dbl, LineVerdict::ok, 0.1},
        {"1e-50", single, LineVerdict::ok, 0},
        // The single's limit is where rounding would give infinity.
        {"3.4028235e38", single, LineVerdict::ok, static_cast<double>(FLT_MAX)},
        {"3.40282356e38", single, LineVerdict::ok, static_cast<double>(FLT_MAX)},
        {"3.40282357e38", single, LineVerdict::overflow, 0},
        {"-3.5e38", single, LineVerdict::overflow, 0},
        // A single is the double read rounded again, as the fleet file and
        // the editor store it; overflow is judged on that single.
        {"-0.99999997019767761230468749999", single, LineVerdict::ok, -1},
        {"-0.99999997019767761230468749999", dbl, LineVerdict::ok, -0x1.ffffffp-1},
        {"340282356779733661637539395458142568447", single, LineVerdict::overflow, 0},
        {"1e39", single, LineVerdict::overflow, 0},
        {"1e39", dbl, LineVerdict::ok, 1e39},
        {"1.7976931348623157e308", dbl, LineVerdict::ok, DBL_MAX},
        {"1e309", dbl, LineVerdict::overflow, 0},
        {"-1e309", dbl, LineVerdict::overflow, 0},
        {"1e309x", dbl, LineVerdict::redo, 0},
        {"1e-400", dbl, LineVerdict::ok, 0},
    };
    for (const Case& c : cases) {
        const TypedLine typed = interpretTypedLine(c.line, c.kind);
        EXPECT_STREQ(verdictName(typed.verdict), verdictName(c.verdict)) << '"' << c.line << '"';
        // The number is compared for accepted lines alone; the 0 in the refused rows is a filler.
        if (typed.verdict == LineVerdict::ok) {
            EXPECT_EQ(typed.number, c.number) << '"' << c.line << '"';
        }
    }
}

TEST(TypedLine, Texts) {
    struct Case {
        std::string line;
        LineVerdict verdict;
        std::string text;
    };
    // A quote opens a quoted text only as the first character after the leading blanks, so ab"cd
    // keeps its quote. After the closing quote nothing but spaces may follow, and a tab there
    // brings a redo.
    const Case cases[] = {
        {"hello", LineVerdict::ok, "hello"},
        {"  \thello  ", LineVerdict::ok, "hello"},
        {"Mixed Case", LineVerdict::ok, "Mixed Case"},
        {"", LineVerdict::ok, ""},
        {"   ", LineVerdict::ok, ""},
        {"12abc", LineVerdict::ok, "12abc"},
        {"ab\"cd", LineVerdict::ok, "ab\"cd"},
        {"ab\t", LineVerdict::ok, "ab\t"},  // only spaces are trimmed
        {"a,b", LineVerdict::redo, ""},
        {"ab ,", LineVerdict::redo, ""},
        {"  ,", LineVerdict::redo, ""},
        {"\"a,b\"", LineVerdict::ok, "a,b"},
        {"  \"  x  \"  ", LineVerdict::ok, "  x  "},
        {"\"a,b  ", LineVerdict::ok, "a,b  "},  // no closing quote: to the end
        {"\"\"", LineVerdict::ok, ""},
        {"\"ab\"x", LineVerdict::redo, ""},
        {"\"ab\",x", LineVerdict::redo, ""},
        {"\"ab\"\t", LineVerdict::redo, ""},
        {cp866("Корабль 1"), LineVerdict::ok, cp866("Корабль 1")},
    };
    for (const Case& c : cases) {
        const TypedLine typed = interpretTypedLine(c.line, InputKind::text);
        EXPECT_STREQ(verdictName(typed.verdict), verdictName(c.verdict)) << '"' << c.line << '"';
        // Unlike the number above, the text is compared for refused lines too: a redo must leave
        // it empty.
        EXPECT_EQ(typed.text, c.text) << '"' << c.line << '"';
    }
}

}  // namespace
}  // namespace af
