/*
 * Reduces the characters of one value field to a few digits, flags and counters, from which a
 * short text of the same value is built. addCharacter is a state machine: the field's part decides
 * what may come next, and a character that does not fit sets done, after which the field no longer
 * changes. boundedText only reads what has been gathered, so it can be called after any character,
 * even in the middle of a number.
 */
#include "files/number_field.h"

#include <algorithm>

#include "base/number_characters.h"

namespace af {
namespace {

constexpr std::size_t digitLimit = 800;
constexpr std::size_t wholeDigitLimit = 400;
// Far beyond any exponent that matters (a double ends near 10^308), yet the
// sum of two of them cannot overflow.
constexpr std::int64_t saturation = 1'000'000'000'000'000'000;
// Beyond this a value of at most 801 digits is infinite or zero.
constexpr std::int64_t exponentLimit = 1000;

// A CR before the number is not skipped: it ends the text's number at once.
bool isLeadingBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}
bool isExponentMark(char c) {
    return c == 'E' || c == 'e' || c == 'D' || c == 'd';
}

void stepUp(std::int64_t& count) {
    if (count < saturation) ++count;
}
void stepDown(std::int64_t& count) {
    if (count > -saturation) --count;
}

// Digits past the limit leave no trace here, not even in power. That is harmless because leading
// zeros are not counted: the smallest octal number with 400 significant digits, 8^399, is about
// 10^360 and already beyond a double.
void wholeDigit(NumberField& field, char c) {
    if (field.digits.empty() && c == '0') return;
    if (field.digits.size() < wholeDigitLimit) field.digits += c;
}

// Keeps the value as 0.digits x 10^power. "120.5" gives digits 1205 and power 3; "0.012" gives
// digits 12 and power -1, since a zero after the point and before the first significant digit only
// lowers power.
void mantissa(NumberField& field, char c) {
    if (isDigit(c)) {
        field.anyDigit = true;
        if (field.digits.empty() && c == '0') {
            if (field.afterPoint) stepDown(field.power);
            return;
        }
        // Counted even when the digit itself is no longer kept, or a long whole part would lose
        // its magnitude.
        if (!field.afterPoint) stepUp(field.power);
        if (field.digits.size() < digitLimit) {
            field.digits += c;
        } else if (c != '0') {
            field.sticky = true;
        }
    } else if (c == '.' && !field.afterPoint) {
        field.afterPoint = true;
    } else if (isExponentMark(c) && field.anyDigit) {
        // Reached only after a digit, a zero included; in ".E5" the E ends the number, which then
        // reads as 0.
        field.part = NumberField::Part::exponentStart;
    } else {
        field.part = NumberField::Part::done;
    }
}

void exponentDigit(NumberField& field, char c) {
    // The test comes before the multiplication, so the product cannot overflow. Once saturated,
    // the exponent stays there whatever digits follow.
    field.exponent =
        field.exponent > (saturation - 9) / 10 ? saturation : field.exponent * 10 + (c - '0');
}

}  // namespace

void addCharacter(NumberField& field, char c) {
    using Part = NumberField::Part;
    switch (field.part) {
        case Part::start:
            if (isLeadingBlank(c)) return;
            if (c == '&') {
                field.part = Part::ampersand;
            } else if (c == '+' || c == '-') {
                field.negative = c == '-';
                field.part = Part::mantissa;
                field.form = NumberField::Form::decimal;
            } else if (isDigit(c) || c == '.') {
                field.part = Part::mantissa;
                field.form = NumberField::Form::decimal;
                mantissa(field, c);
            } else {
                field.part = Part::done;
            }
            return;
        case Part::ampersand:
            if (isNumberBlank(c)) return;
            if (c == 'H' || c == 'h') {
                field.part = Part::hexDigits;
                field.form = NumberField::Form::hex;
            } else if (c == 'O' || c == 'o') {
                field.part = Part::octalDigits;
                field.form = NumberField::Form::octal;
            } else if (isOctalDigit(c)) {
                field.part = Part::octalDigits;
                field.form = NumberField::Form::octal;
                wholeDigit(field, c);
            } else {
                // "&8" and "&9" read as octal that ends before it begins.
                field.part = Part::done;
            }
            return;
        case Part::hexDigits:
        case Part::octalDigits:
            if (isNumberBlank(c)) return;
            // Both whole forms share this branch, so the part must pick the digit test: "&O18"
            // keeps 1 and ends at the 8.
            if (field.part == Part::hexDigits ? isHexDigit(c) : isOctalDigit(c))
                wholeDigit(field, c);
            else
                field.part = Part::done;
            return;
        case Part::mantissa:
            if (!isNumberBlank(c)) mantissa(field, c);
            return;
        case Part::exponentStart:
            if (isNumberBlank(c)) return;
            if (c == '+' || c == '-') {
                field.negativeExponent = c == '-';
                field.part = Part::exponent;
            } else if (isDigit(c)) {
                field.part = Part::exponent;
                exponentDigit(field, c);
            } else {
                field.part = Part::done;
            }
            return;
        case Part::exponent:
            if (isNumberBlank(c)) return;
            if (isDigit(c))
                exponentDigit(field, c);
            else
                field.part = Part::done;
            return;
        case Part::done:
            return;
    }
}

std::string boundedText(const NumberField& field) {
    if (field.digits.empty()) return "0";
    if (field.form == NumberField::Form::hex) return "&H" + field.digits;
    if (field.form == NumberField::Form::octal) return "&O" + field.digits;
    // "12.5E3" has power 2 and exponent 3, so it becomes ".125E5".
    const std::int64_t power =
        std::clamp(field.power + (field.negativeExponent ? -field.exponent : field.exponent),
                   -exponentLimit, exponentLimit);
    std::string text = field.negative ? "-." : ".";
    text += field.digits;
    // One more digit keeps the value just above the kept digits, so that a number slightly past a
    // rounding midpoint is not taken for the midpoint itself.
    if (field.sticky) text += '1';
    text += 'E';
    text += std::to_string(power);
    return text;
}

}  // namespace af
