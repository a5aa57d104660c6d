#include "base/number_reading.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace af {
namespace {

// ASCII digits whatever the locale.
constexpr bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
constexpr bool isOctalDigit(char c) {
    return c >= '0' && c <= '7';
}
constexpr bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
// Spaces, tabs, CR and LF: inside a number they count as absent.
constexpr bool isNumberBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

constexpr std::size_t digitLimit = 800;
constexpr std::size_t wholeDigitLimit = 400;
// Far beyond any exponent that matters (a double ends near 10^308), yet the
// sum of two of them cannot overflow. A count of characters never reaches
// it, so the power still says on which side of the range a value is:
// 0. and 200000 zeros before 1E200001 is 1.
constexpr std::int64_t saturation = 1'000'000'000'000'000'000;
// 0.digits x 10^power is infinite above this power and zero below its
// negative, for any 801 digits.
constexpr std::int64_t powerRange = 400;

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

void wholeDigit(NumberReading& reading, char c) {
    if (reading.digits.empty() && c == '0') return;
    if (reading.digits.size() < wholeDigitLimit) reading.digits += c;
}

// False when c ends the number.
bool mantissa(NumberReading& reading, char c) {
    if (isDigit(c)) {
        reading.anyDigit = true;
        if (reading.digits.empty() && c == '0') {
            if (reading.afterPoint) stepDown(reading.power);
            return true;
        }
        if (!reading.afterPoint) stepUp(reading.power);
        if (reading.digits.size() < digitLimit) {
            reading.digits += c;
        } else if (c != '0') {
            reading.sticky = true;
        }
    } else if (c == '.' && !reading.afterPoint) {
        reading.afterPoint = true;
    } else if (isExponentMark(c) && reading.anyDigit) {
        reading.part = NumberReading::Part::exponentStart;
    } else {
        reading.part = NumberReading::Part::done;
        return false;
    }
    return true;
}

void exponentDigit(NumberReading& reading, char c) {
    reading.exponent =
        reading.exponent > (saturation - 9) / 10 ? saturation : reading.exponent * 10 + (c - '0');
}

bool end(NumberReading& reading) {
    reading.part = NumberReading::Part::done;
    return false;
}

double infinity() {
    return std::numeric_limits<double>::infinity();
}

// The nearest double to a text of digits and an exponent ("12345e-7") or of
// hexadecimal digits ("0x1f"). The C library's strtod rounds correctly at any
// length and gives +-infinity beyond the range and zero below it; the locale
// only changes its radix character, which these texts never hold.
double convert(const std::string& text) {
    return std::strtod(text.c_str(), nullptr);
}

// Significant digits (no leading zeros) of a whole number in base 16.
double hexValue(const std::string& digits) {
    // 256 hex digits are 1024 bits: past the largest double already.
    if (digits.size() > 256) return infinity();
    return convert("0x" + digits);
}

// Octal regrouped into hex digits, so that the library rounds it correctly.
double octalValue(const std::string& digits) {
    if (digits.size() > 342) return infinity();  // more than 1024 bits
    std::string bits;
    bits.reserve(digits.size() * 3 + 3);
    for (const char c : digits) {
        const int v = c - '0';
        bits += (v & 4) ? '1' : '0';
        bits += (v & 2) ? '1' : '0';
        bits += (v & 1) ? '1' : '0';
    }
    bits.insert(0, (4 - bits.size() % 4) % 4, '0');
    std::string hex;
    for (std::size_t i = 0; i < bits.size(); i += 4) {
        const int v = (bits[i] - '0') * 8 + (bits[i + 1] - '0') * 4 + (bits[i + 2] - '0') * 2 +
                      (bits[i + 3] - '0');
        hex += "0123456789abcdef"[v];
    }
    return hexValue(hex.substr(hex.find_first_not_of('0')));
}

double decimalValue(const NumberReading& reading) {
    const std::int64_t power =
        reading.power + (reading.negativeExponent ? -reading.exponent : reading.exponent);
    if (power > powerRange) return infinity();
    if (power < -powerRange) return 0;
    // Up to 15 digits are a double exactly, and so is 10^k up to 10^22: one
    // multiplication or division of the two rounds once, correctly, as the
    // library would (the digits of most numbers typed or in files).
    const std::int64_t scale = power - static_cast<std::int64_t>(reading.digits.size());
    if (!reading.sticky && reading.digits.size() <= 15 && scale >= -22 && scale <= 22) {
        static constexpr double tens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        std::int64_t whole = 0;
        for (const char c : reading.digits) whole = whole * 10 + (c - '0');
        const auto significand = static_cast<double>(whole);
        return scale >= 0 ? significand * tens[scale] : significand / tens[-scale];
    }
    // 0.digits x 10^power written as a whole number of digits and an exponent.
    std::string number = reading.digits;
    if (reading.sticky) number += '1';
    const std::int64_t exponent = power - static_cast<std::int64_t>(number.size());
    number += 'e';
    number += std::to_string(exponent);
    return convert(number);
}

}  // namespace

bool readCharacter(NumberReading& reading, char c) {
    using Part = NumberReading::Part;
    using Form = NumberReading::Form;
    switch (reading.part) {
        case Part::start:
            if (isLeadingBlank(c)) return true;
            if (c == '&') {
                reading.part = Part::ampersand;
            } else if (c == '+' || c == '-') {
                reading.negative = c == '-';
                reading.part = Part::mantissa;
                reading.form = Form::decimal;
            } else if (isDigit(c) || c == '.') {
                reading.part = Part::mantissa;
                reading.form = Form::decimal;
                mantissa(reading, c);
            } else {
                return end(reading);
            }
            return true;
        case Part::ampersand:
            if (isNumberBlank(c)) return false;
            if (c == 'H' || c == 'h') {
                reading.part = Part::hexDigits;
                reading.form = Form::hex;
            } else if (c == 'O' || c == 'o') {
                reading.part = Part::octalDigits;
                reading.form = Form::octal;
            } else if (isOctalDigit(c)) {
                reading.part = Part::octalDigits;
                reading.form = Form::octal;
                wholeDigit(reading, c);
            } else {
                // "&8" and "&9" read as octal that ends before it begins.
                return end(reading);
            }
            return true;
        case Part::hexDigits:
        case Part::octalDigits:
            if (isNumberBlank(c)) return false;
            if (!(reading.part == Part::hexDigits ? isHexDigit(c) : isOctalDigit(c)))
                return end(reading);
            wholeDigit(reading, c);
            return true;
        case Part::mantissa:
            return !isNumberBlank(c) && mantissa(reading, c);
        case Part::exponentStart:
            if (isNumberBlank(c)) return false;
            if (c == '+' || c == '-') {
                reading.negativeExponent = c == '-';
            } else if (isDigit(c)) {
                exponentDigit(reading, c);
            } else {
                return end(reading);
            }
            reading.part = Part::exponent;
            return true;
        case Part::exponent:
            if (isNumberBlank(c)) return false;
            if (!isDigit(c)) return end(reading);
            exponentDigit(reading, c);
            return true;
        case Part::done:
            return false;
    }
    return false;
}

void readCharacters(NumberReading& reading, std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && reading.part != NumberReading::Part::done) {
        if (reading.part == NumberReading::Part::mantissa && !reading.digits.empty() &&
            isDigit(text[at])) {
            // After the first significant digit every digit counts alike: the
            // first up to the limit are kept, the rest only say whether one
            // of them is not zero, and before the point each adds a power.
            const char* const from = text.data() + at;
            const char* const last = text.data() + text.size();
            const char* p = from;
            while (p != last && *p >= '0' && *p <= '9') ++p;
            const std::size_t end = at + static_cast<std::size_t>(p - from);
            const std::string_view run = text.substr(at, end - at);
            const std::size_t room = digitLimit - std::min(reading.digits.size(), digitLimit);
            const std::size_t kept = std::min(room, run.size());
            reading.digits.append(run.substr(0, kept));
            if (!reading.sticky) reading.sticky = run.find_first_not_of('0', kept) != run.npos;
            if (!reading.afterPoint && reading.power < saturation) {
                const auto count = static_cast<std::int64_t>(
                    std::min<std::size_t>(run.size(), static_cast<std::size_t>(saturation)));
                reading.power =
                    count >= saturation - reading.power ? saturation : reading.power + count;
            }
            at = end;
        } else {
            readCharacter(reading, text[at++]);
        }
    }
}

double numberValue(const NumberReading& reading) {
    if (reading.digits.empty()) return 0;
    double value = 0;
    switch (reading.form) {
        case NumberReading::Form::hex:
            value = hexValue(reading.digits);
            break;
        case NumberReading::Form::octal:
            value = octalValue(reading.digits);
            break;
        case NumberReading::Form::decimal:
            value = decimalValue(reading);
            break;
        case NumberReading::Form::none:
            break;
    }
    // Never -0: the number forms show a negative zero's sign.
    return reading.negative && value != 0 ? -value : value;
}

}  // namespace af
