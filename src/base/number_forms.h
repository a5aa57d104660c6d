#pragma once
// The text forms of numbers on the screen and in the files, and the reading
// of a number at the start of a text. Pure functions: the player sees these
// forms character by character and both file formats are made of them, so
// they stand apart to be tabled and fuzzed in isolation.
//
// Every output form starts from the same 16 significant decimal digits of the
// value as stored (a single is widened to a double unchanged).

#include <cstddef>
#include <string>
#include <string_view>

namespace af {

// Sign character ("-" or a space) and at most 7 significant digits, plain
// up to 7 digits before or after the point, otherwise d.dddE+XX. No trailing
// space. Infinities and NaN give " inf", "-inf" and " nan".
std::string numberToText(float x);

// The same form for a double beyond a single's range (a verdict's asked
// speed of 1e39): its own 16 digits cut to 7, where a single would be inf.
std::string wideNumberText(double x);

// numberToText without the blank that stands for a plus sign ("5", "-2.5"):
// the form of a number in the fleet file, the editor's cells and a ship's
// number.
std::string numberToBareText(float x);

// numberToText and one space: the form of a number written on its own.
std::string formatNumber(float x);

// x laid into a pattern of m "#" signs, optionally "." and d more "#" signs
// ("###.###", "###", "####.##"). Rounds half up on the 16 decimal digits.
// A number too wide for the pattern is marked with a leading "%"; one that
// would need more than 4 extra positions is written as "%" and a mantissa of
// m + d significant digits with an exponent ("%1.23E+07" for "###").
// Infinities and NaN are right-aligned into the pattern's width.
std::string formatUsing(std::string_view pattern, double x);

// How far a number reaches at the start of a text, and its value.
struct NumberScan {
    double value = 0;     // +-infinity beyond the range of a double
    std::size_t end = 0;  // index of the first character not taken
};

// The number as base/number_reading.h reads it: leading spaces, tabs and line
// feeds skipped; then sign, digits, point, digits, exponent (E or D, either
// case), with spaces, tabs, CR and LF inside skipped as if absent; or &H
// hexadecimal, &O or & octal whole numbers. The first character that cannot
// continue the number ends it.
NumberScan scanNumber(std::string_view text);

// The value of scanNumber; a text without a number gives 0.
double parseNumber(std::string_view text);

// The single a value is stored as: the nearest one to the double, which is
// itself the number read. Every stored value (fleet file, prompts, editor)
// goes through this double, so a text next to a single's midpoint is stored
// alike wherever it is read. +-infinity where that rounding overflows.
float toSingle(double value);
// toSingle of parseNumber.
float parseSingle(std::string_view text);

}  // namespace af
