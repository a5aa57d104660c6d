#include "base/number_forms.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "base/number_reading.h"
#include "base/sixteen_digits.h"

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

// The 16 significant digits every output form starts from, trailing zeros
// dropped before the string is made (most values then fit in it without a
// heap block).
DecimalDigits decimalDigits(double magnitude) {
    const SixteenDigits sixteen = sixteenDigits(magnitude);
    if (sixteen.digits == 0) return DecimalDigits{"0", 0};
    std::uint64_t n = sixteen.digits;
    int exponent = sixteen.power - 15;
    while (n % 10 == 0) {
        n /= 10;
        ++exponent;
    }
    char buffer[24];
    return DecimalDigits{std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, n).ptr),
                         exponent};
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

// |x| x 10^d rounded half up on its 16 digits, split into the digits before
// the point (none for 0) and the d after it.
void scaledParts(double magnitude, std::size_t d, std::string& whole, std::string& fraction) {
    // 10^0 .. 10^19 (the last step wraps, unused).
    static constexpr auto tens = [] {
        std::array<std::uint64_t, 20> t{};
        std::uint64_t p = 1;
        for (std::uint64_t& v : t) {
            v = p;
            p *= 10;
        }
        return t;
    }();
    const SixteenDigits sixteen = sixteenDigits(magnitude);
    const long shift = static_cast<long>(sixteen.power) - 15 + static_cast<long>(d);
    // Where the scaled value fits in 64 bits (below 10^19), in integers.
    if (d <= 19 && shift <= 3) {
        const std::uint64_t n = sixteen.digits;
        std::uint64_t scaled = 0;
        if (shift >= 0) {
            scaled = n * tens[static_cast<std::size_t>(shift)];
        } else if (shift >= -16) {
            const std::uint64_t unit = tens[static_cast<std::size_t>(-shift)];
            scaled = n / unit + (n % unit >= 5 * (unit / 10) ? 1 : 0);
        }
        char buffer[24];
        const std::uint64_t before = scaled / tens[d];
        if (before > 0)
            whole.assign(buffer, std::to_chars(buffer, buffer + sizeof buffer, before).ptr);
        const char* end = std::to_chars(buffer, buffer + sizeof buffer, scaled % tens[d]).ptr;
        const auto length = static_cast<std::size_t>(end - buffer);
        fraction.assign(d - std::min(length, d), '0');
        if (d > 0) fraction.append(buffer, length);
        return;
    }
    const DecimalDigits digits = decimalDigits(magnitude);
    const std::size_t n = digits.digits.size();
    std::string scaled;
    const long digitShift = static_cast<long>(digits.exponent) + static_cast<long>(d);
    if (digitShift >= 0) {
        scaled = digits.digits;
        if (scaled != "0") scaled.append(static_cast<std::size_t>(digitShift), '0');
    } else if (static_cast<std::size_t>(-digitShift) > n) {
        scaled = "0";
    } else {
        scaled = roundedPrefix(digits.digits, n - static_cast<std::size_t>(-digitShift));
        if (scaled.empty()) scaled = "0";
    }
    whole = scaled.size() > d ? scaled.substr(0, scaled.size() - d) : std::string();
    if (whole == "0") whole.clear();
    fraction = scaled.size() > d ? scaled.substr(scaled.size() - d) : scaled;
    fraction.insert(0, d - fraction.size(), '0');
}

std::string exponentSuffix(int power) {
    const int magnitude = power < 0 ? -power : power;
    std::string out = power < 0 ? "E-" : "E+";
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
    return out;
}

}  // namespace

std::string wideNumberText(double x) {
    if (std::isnan(x)) return " nan";
    if (std::isinf(x)) return x < 0 ? "-inf" : " inf";
    DecimalDigits d = decimalDigits(std::fabs(x));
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

std::string numberToText(float x) {
    // A single widened to a double is the same number.
    return wideNumberText(static_cast<double>(x));
}

std::string numberToBareText(float x) {
    std::string text = numberToText(x);
    if (text.front() == ' ') text.erase(0, 1);
    return text;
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
    std::string whole;
    std::string fraction;
    scaledParts(std::fabs(x), d, whole, fraction);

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
        const DecimalDigits digits = decimalDigits(std::fabs(x));
        const std::size_t n = digits.digits.size();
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

NumberScan scanNumber(std::string_view text) {
    NumberReading reading;
    std::size_t end = 0;
    for (std::size_t at = 0; at < text.size() && reading.part != NumberReading::Part::done; ++at)
        if (readCharacter(reading, text[at])) end = at + 1;
    return NumberScan{numberValue(reading), end};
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
