#include "base/number_forms.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "base/number_characters.h"

namespace af {
namespace {

// |x| = digits x 10^exponent, digits without trailing zeros ("0" for zero).
struct DecimalDigits {
    std::string digits;
    int exponent = 0;
};

void dropTrailingZeros(DecimalDigits& d) {
    while (d.digits.size() > 1 && d.digits.back() == '0') {
        d.digits.pop_back();
        ++d.exponent;
    }
}

// The 16 significant digits every output form starts from. The library's
// fixed-precision scientific form is correctly rounded, which the forms rely on.
DecimalDigits decimalDigits(double magnitude) {
    char buffer[32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 15);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    // d.ddddddddddddddde+XX
    DecimalDigits d;
    d.digits.reserve(16);
    d.digits += text[0];
    d.digits.append(text.substr(2, 15));
    int power = 0;
    const std::string_view exponentText = text.substr(18);
    std::from_chars(exponentText.data() + (exponentText[0] == '+' ? 1 : 0),
                    exponentText.data() + exponentText.size(), power);
    d.exponent = power - 15;
    dropTrailingZeros(d);
    return d;
}

// The first `keep` digits (keep < digits.size()), rounded half up on the
// next one; one digit longer when the carry runs out at the front.
std::string roundedPrefix(std::string_view digits, std::size_t keep) {
    std::string out(digits.substr(0, keep));
    if (digits[keep] < '5') return out;
    std::size_t i = out.size();
    while (i > 0 && out[i - 1] == '9') out[--i] = '0';
    if (i == 0) {
        out.insert(out.begin(), '1');
    } else {
        ++out[i - 1];
    }
    return out;
}

std::string exponentSuffix(int power) {
    const int magnitude = power < 0 ? -power : power;
    std::string out = power < 0 ? "E-" : "E+";
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
    return out;
}

}  // namespace

std::string numberToText(float x) {
    if (std::isnan(x)) return " nan";
    if (std::isinf(x)) return x < 0 ? "-inf" : " inf";

    DecimalDigits d = decimalDigits(std::fabs(static_cast<double>(x)));
    if (d.digits.size() > 7) {
        const std::size_t cut = d.digits.size() - 7;
        d.digits = roundedPrefix(d.digits, 7);
        d.exponent += static_cast<int>(cut);
        dropTrailingZeros(d);
    }
    const int n = static_cast<int>(d.digits.size());
    const int e = d.exponent;
    const int p = e + n;  // digits before the point

    std::string out(1, x < 0 ? '-' : ' ');
    if (e >= -7 && e <= 7 && p <= 7) {
        if (p >= n) {
            out += d.digits;
            out.append(static_cast<std::size_t>(p - n), '0');
        } else if (p > 0) {
            out.append(d.digits, 0, static_cast<std::size_t>(p));
            out += '.';
            out.append(d.digits, static_cast<std::size_t>(p));
        } else {
            out += '.';
            out.append(static_cast<std::size_t>(-p), '0');
            out += d.digits;
        }
    } else {
        out += d.digits[0];
        if (n > 1) {
            out += '.';
            out.append(d.digits, 1);
        }
        out += exponentSuffix(p - 1);
    }
    return out;
}

std::string formatNumber(float x) {
    return numberToText(x) + ' ';
}

std::string formatUsing(std::string_view pattern, double x) {
    std::size_t m = 0;
    while (m < pattern.size() && pattern[m] == '#') ++m;
    std::size_t d = 0;
    if (m < pattern.size() && pattern[m] == '.') {
        while (m + 1 + d < pattern.size() && pattern[m + 1 + d] == '#') ++d;
    }

    if (!std::isfinite(x)) {
        const std::string word = std::isnan(x) ? "nan" : x < 0 ? "-inf" : "inf";
        const std::size_t width = m + (d > 0 ? d + 1 : 0);
        if (word.size() > width) return '%' + word;
        return std::string(width - word.size(), ' ') + word;
    }

    const bool negative = x < 0;
    const DecimalDigits digits = decimalDigits(std::fabs(x));
    const std::size_t n = digits.digits.size();

    // |x| x 10^d rounded to a whole number.
    std::string scaled;
    const long shift = static_cast<long>(digits.exponent) + static_cast<long>(d);
    if (shift >= 0) {
        scaled = digits.digits;
        if (scaled != "0") scaled.append(static_cast<std::size_t>(shift), '0');
    } else if (static_cast<std::size_t>(-shift) > n) {
        scaled = "0";
    } else {
        scaled = roundedPrefix(digits.digits, n - static_cast<std::size_t>(-shift));
        if (scaled.empty()) scaled = "0";
    }

    std::string whole = scaled.size() > d ? scaled.substr(0, scaled.size() - d) : std::string();
    if (whole == "0") whole.clear();
    std::string fraction = scaled.size() > d ? scaled.substr(scaled.size() - d) : scaled;
    fraction.insert(0, d - fraction.size(), '0');

    const std::size_t k = whole.size();
    const std::size_t used = k + (negative ? 1 : 0);
    std::string out;
    if (used <= m) {
        const std::size_t free = m - used;
        const bool leadingZero = k == 0 && free >= 1;
        out.append(free - (leadingZero ? 1 : 0), ' ');
        if (negative) out += '-';
        out += leadingZero ? "0" : whole;
    } else if (used - m <= 4) {
        out = '%';
        if (negative) out += '-';
        out += whole;
    } else {
        // Far too wide: a mantissa as long as the pattern has digit positions.
        const std::size_t significant = m + d > 0 ? m + d : 1;
        int power = digits.exponent + static_cast<int>(n) - 1;
        std::string mantissa;
        if (n > significant) {
            mantissa = roundedPrefix(digits.digits, significant);
            if (mantissa.size() > significant) {
                mantissa.pop_back();
                ++power;
            }
        } else {
            mantissa = digits.digits;
            mantissa.append(significant - n, '0');
        }
        out = '%';
        if (negative) out += '-';
        out += mantissa[0];
        if (significant > 1) {
            out += '.';
            out.append(mantissa, 1);
        }
        out += exponentSuffix(power);
        return out;
    }
    if (d > 0) {
        out += '.';
        out += fraction;
    }
    return out;
}

namespace {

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

// Walks a number's characters with the blanks inside it skipped.
struct Cursor {
    std::string_view text;
    std::size_t at = 0;
    std::size_t end = 0;  // just after the last character taken

    // The next character that is not a blank, without taking it.
    char peek() {
        while (at < text.size() && isNumberBlank(text[at])) ++at;
        return at < text.size() ? text[at] : '\0';
    }
    void take() { end = ++at; }
};

// Significant digits (no leading zeros) of a whole number in base 16.
double hexValue(std::string_view digits) {
    // 256 hex digits are 1024 bits: past the largest double already.
    if (digits.size() > 256) return infinity();
    if (digits.empty()) return 0;
    return convert("0x" + std::string(digits));
}

// Octal regrouped into hex digits, so the library rounds it correctly.
double octalValue(std::string_view digits) {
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
    const std::size_t first = hex.find_first_not_of('0');
    return first == std::string::npos ? 0 : hexValue(std::string_view(hex).substr(first));
}

double wholeNumber(Cursor& in, bool hex) {
    std::string digits;
    for (char c = in.peek(); hex ? isHexDigit(c) : isOctalDigit(c); c = in.peek()) {
        if (!(digits.empty() && c == '0') && digits.size() <= 400) digits += c;
        in.take();
    }
    return hex ? hexValue(digits) : octalValue(digits);
}

double decimalNumber(Cursor& in) {
    // The value is 0.digits x 10^power. Digits past the limit only matter
    // for rounding, so a nonzero one among them is kept as one sticky digit.
    constexpr std::size_t digitLimit = 800;
    // The exponent saturates far beyond any text's length, so that with
    // `power` (at most one step a character) it still says which side of the
    // range the value is on: 0. and 200000 zeros before 1E200001 is 1.
    constexpr std::int64_t exponentLimit = 1'000'000'000'000'000'000;
    std::string digits;
    bool sticky = false;
    bool anyDigit = false;
    bool afterPoint = false;
    std::int64_t power = 0;
    for (char c = in.peek();; c = in.peek()) {
        if (isDigit(c)) {
            anyDigit = true;
            if (digits.empty() && c == '0') {
                if (afterPoint) --power;
            } else {
                if (!afterPoint) ++power;
                if (digits.size() < digitLimit) {
                    digits += c;
                } else if (c != '0') {
                    sticky = true;
                }
            }
        } else if (c == '.' && !afterPoint) {
            afterPoint = true;
        } else {
            break;
        }
        in.take();
    }
    if (!anyDigit) return 0;

    const char e = in.peek();
    if (e == 'E' || e == 'e' || e == 'D' || e == 'd') {
        in.take();
        bool negativeExponent = false;
        const char sign = in.peek();
        if (sign == '+' || sign == '-') {
            negativeExponent = sign == '-';
            in.take();
        }
        std::int64_t exponent = 0;
        for (char c = in.peek(); isDigit(c); c = in.peek()) {
            const int digit = c - '0';
            exponent =
                exponent > (exponentLimit - digit) / 10 ? exponentLimit : exponent * 10 + digit;
            in.take();
        }
        power += negativeExponent ? -exponent : exponent;
    }

    if (digits.empty()) return 0;
    if (power > 400) return infinity();
    if (power < -400) return 0;
    // 0.digits x 10^power written as a whole number of digits and an exponent.
    std::string number = digits;
    if (sticky) number += '1';
    const std::int64_t exponent = power - static_cast<std::int64_t>(number.size());
    number += 'e';
    number += std::to_string(exponent);
    return convert(number);
}

}  // namespace

NumberScan scanNumber(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() &&
           (text[start] == ' ' || text[start] == '\t' || text[start] == '\n'))
        ++start;
    Cursor in{text, start, start};
    // Blanks count as absent only inside a number, not before its first character.
    const char first = start < text.size() ? text[start] : '\0';
    if (!(isDigit(first) || first == '.' || first == '+' || first == '-' || first == '&'))
        return NumberScan{0, start};

    double value = 0;
    bool negative = false;
    if (first == '&') {
        in.take();
        const char c = in.peek();
        if (c == 'H' || c == 'h') {
            in.take();
            value = wholeNumber(in, true);
        } else if (c == 'O' || c == 'o') {
            in.take();
            value = wholeNumber(in, false);
        } else if (isDigit(c)) {
            value = wholeNumber(in, false);
        }
    } else {
        if (first == '+' || first == '-') {
            negative = first == '-';
            in.take();
        }
        value = decimalNumber(in);
    }
    // Never -0: the number forms show a negative zero's sign.
    if (negative && value != 0) value = -value;
    return NumberScan{value, in.end};
}

double parseNumber(std::string_view text) {
    return scanNumber(text).value;
}

float toSingle(double value) {
    // The conversion rounds to nearest, ties to even, and gives infinity from
    // the midpoint above the largest single on.
    const float single = static_cast<float>(value);
    // A negative value too small for a single is 0, not -0, whose sign the
    // number forms would show.
    return single == 0 ? 0.0f : single;
}

float parseSingle(std::string_view text) {
    return toSingle(parseNumber(text));
}

}  // namespace af
