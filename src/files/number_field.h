#pragma once
// A value field of a file, taken a character at a time and kept short: the
// number that parseNumber reads from the field's whole text is the number it
// reads from boundedText, however long the field is. A file of any size then
// costs no more than a few hundred bytes a field.
//
// It follows parseNumber's grammar: leading spaces, tabs and line feeds
// skipped; a sign, digits, a point, digits, an exponent (E or D, either
// case); blanks inside the number taken as absent; &H hexadecimal, &O or &
// octal whole numbers; the first character that cannot continue the number
// ends it.
//
// What is kept: the first 800 significant digits and whether a nonzero digit
// follows them (no double or single lies closer to a decimal than 767
// significant digits can tell apart, so the rounding is that of the whole
// text), and the decimal exponent as a number rather than digits. A whole
// number keeps 400 significant digits, beyond which it is infinite anyway.

#include <cstddef>
#include <cstdint>
#include <string>

namespace af {

struct NumberField {
    enum class Part : std::uint8_t {
        start,          // blanks before the number
        ampersand,      // "&" read: H, O or a digit follows
        hexDigits,      // "&H" read
        octalDigits,    // "&O" or "&" read
        mantissa,       // sign, digits and point
        exponentStart,  // "E" read: a sign or digits follow
        exponent,       // the exponent's digits
        done,           // the number has ended; the rest is ignored
    };
    enum class Form : std::uint8_t { none, decimal, hex, octal };
    Part part = Part::start;
    Form form = Form::none;
    bool negative = false;
    bool anyDigit = false;
    bool afterPoint = false;
    bool sticky = false;     // a nonzero digit beyond the kept ones
    std::string digits;      // significant digits, no leading zeros
    std::int64_t power = 0;  // the value is 0.digits x 10^(power + exponent)
    bool negativeExponent = false;
    std::int64_t exponent = 0;  // saturates far beyond any that matters
};

void addCharacter(NumberField& field, char c);

// A short text with the field's value: "0", "&Hdigits", "&Odigits" or
// "[-].digits[1]E[-]power".
std::string boundedText(const NumberField& field);

}  // namespace af
