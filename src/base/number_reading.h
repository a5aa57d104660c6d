#pragma once
// A number read a character at a time: the one reading of a number's text,
// for a whole text (scanNumber) and for a file's value field fed a piece at
// a time. It keeps a few hundred bytes however long the text is.
//
// The grammar: leading spaces, tabs and line feeds skipped; a sign, digits,
// a point, digits, an exponent (E or D, either case, only after a digit);
// blanks (spaces, tabs, CR and LF) inside the number taken as absent; &H
// hexadecimal, &O or & octal whole numbers. The first character that cannot
// continue the number ends it, and nothing after it is read.
//
// What is kept: the first 800 significant digits and whether a nonzero digit
// follows them (no double or single lies closer to a decimal than 767
// significant digits can tell apart, so the rounding is that of the whole
// text), and the decimal exponent as a number rather than digits. A whole
// number keeps 400 significant digits, beyond which it is infinite anyway.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace af {

struct NumberReading {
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

// Takes the next character. True when the number's text reaches it: a blank
// before the number or a character of the number. A blank inside the number
// gives false, as it belongs to the text only if a character of the number
// follows it; so does the character that ends the number and all after it.
bool readCharacter(NumberReading& reading, char c);

// readCharacter for each character of `text` in turn, what it returns left
// aside: a file's value field fed a run of its characters. A run of digits
// goes at once, however long.
void readCharacters(NumberReading& reading, std::string_view text);

// The value of what was read, correctly rounded: 0 when no number was, never
// -0, +-infinity beyond the range of a double.
double numberValue(const NumberReading& reading);

}  // namespace af
