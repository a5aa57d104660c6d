#include "base/sixteen_digits.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace af {
namespace {

// Wide enough for a mantissa times 10^21.
__extension__ typedef unsigned __int128 Wide;

constexpr std::uint64_t kTen15 = 1000000000000000u;
constexpr std::uint64_t kTen16 = 10000000000000000u;

// 10^0 .. 10^21, exact.
struct PowersOfTen {
    Wide at[22];
    constexpr PowersOfTen() : at() {
        Wide p = 1;
        for (Wide& v : at) {
            v = p;
            p *= 10;
        }
    }
};
constexpr PowersOfTen kPowers;

// n / 10^cut rounded to nearest, ties to even.
std::uint64_t roundedDivision(std::uint64_t n, int cut) {
    const auto divisor = static_cast<std::uint64_t>(kPowers.at[cut]);
    std::uint64_t q = n / divisor;
    const std::uint64_t r = n % divisor;
    if (r > divisor - r || (r == divisor - r && (q & 1) != 0)) ++q;
    return q;
}

// The digits of a whole number below 2^64 (all of them, when it has 16 or
// fewer).
SixteenDigits wholeDigits(std::uint64_t n) {
    SixteenDigits out;
    int length = 1;
    while (length < 20 && n >= static_cast<std::uint64_t>(kPowers.at[length])) ++length;
    out.power = length - 1;
    if (length > 16) {
        n = roundedDivision(n, length - 16);
        if (n == kTen16) {
            n = kTen15;
            ++out.power;
        }
    } else {
        n *= static_cast<std::uint64_t>(kPowers.at[16 - length]);
    }
    out.digits = n;
    return out;
}

// The C library's form, for what the exact paths below do not reach.
SixteenDigits libraryDigits(double magnitude) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.15e", magnitude);
    // d.ddddddddddddddde+XX, the point as the locale writes it.
    SixteenDigits out;
    const char* c = buffer;
    for (; *c != 'e' && *c != '\0'; ++c)
        if (*c >= '0' && *c <= '9')
            out.digits = out.digits * 10 + static_cast<std::uint64_t>(*c - '0');
    int power = 0;
    if (*c == 'e') {
        ++c;
        const bool negative = *c == '-';
        if (*c == '-' || *c == '+') ++c;
        for (; *c >= '0' && *c <= '9'; ++c) power = power * 10 + (*c - '0');
        if (negative) power = -power;
    }
    out.power = power;
    return out;
}

}  // namespace

SixteenDigits sixteenDigits(double magnitude) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    const std::uint64_t mantissa =
        (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int binaryPower = biased - 1023;  // 2^binaryPower <= magnitude < 2^(binaryPower+1)

    if (magnitude == 0) return SixteenDigits{};
    if (binaryPower >= 52 && binaryPower < 64)  // whole, below 2^64
        return wholeDigits(mantissa << (binaryPower - 52));
    // Below 2^52 and down to 2^-19 the value is mantissa / 2^shift, and
    // mantissa x 10^(15 - k) for its decimal exponent k fits in 128 bits, so
    // the rounding is decided on the exact remainder.
    if (binaryPower < 52 && binaryPower >= -19) {
        const int shift = 52 - binaryPower;
        const Wide mask = (Wide{1} << shift) - 1;
        const Wide half = Wide{1} << (shift - 1);
        // floor(binaryPower x log10 2): k itself or one below it.
        int k = binaryPower >= 0 ? binaryPower * 30103 / 100000
                                 : -((-binaryPower * 30103 + 99999) / 100000);
        Wide scaled = Wide{mantissa} * kPowers.at[15 - k];
        if ((scaled >> shift) >= kTen16) {
            ++k;
            scaled = Wide{mantissa} * kPowers.at[15 - k];
        }
        auto n = static_cast<std::uint64_t>(scaled >> shift);
        const Wide rest = scaled & mask;
        if (rest > half || (rest == half && (n & 1) != 0)) ++n;
        if (n == kTen16) {
            n = kTen15;
            ++k;
        }
        return SixteenDigits{n, k};
    }
    return libraryDigits(magnitude);
}

}  // namespace af
