#include "base/sixteen_digits.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/wide_product.h"

namespace af {
namespace {

constexpr std::uint64_t kTen15 = 1000000000000000u;
constexpr std::uint64_t kTen16 = 10000000000000000u;

// 10^0 .. 10^19 and 5^0 .. 5^21, exact.
struct Powers {
    std::uint64_t ten[20];
    std::uint64_t five[22];
    constexpr Powers() : ten(), five() {
        std::uint64_t p = 1;
        for (std::uint64_t& v : ten) {
            v = p;
            p *= 10;
        }
        p = 1;
        for (std::uint64_t& v : five) {
            v = p;
            p *= 5;
        }
    }
};
constexpr Powers kPowers;

// n / 10^cut rounded to nearest, ties to even.
std::uint64_t roundedDivision(std::uint64_t n, int cut) {
    const auto divisor = kPowers.ten[cut];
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
    while (length < 20 && n >= kPowers.ten[length]) ++length;
    out.power = length - 1;
    if (length > 16) {
        n = roundedDivision(n, length - 16);
        if (n == kTen16) {
            n = kTen15;
            ++out.power;
        }
    } else {
        n *= kPowers.ten[16 - length];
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
    // Below 2^52 and down to 2^-19 the value is mantissa / 2^shift, and for
    // its decimal exponent k, mantissa x 10^(15 - k) / 2^shift is
    // mantissa x 5^(15 - k) / 2^(shift - 15 + k): a product below 2^102 cut
    // at least one bit up, so the rounding is decided on the exact rest.
    if (binaryPower < 52 && binaryPower >= -19) {
        const int shift = 52 - binaryPower;
        // floor(binaryPower x log10 2): k itself or one below it.
        int k = binaryPower >= 0 ? binaryPower * 30103 / 100000
                                 : -((-binaryPower * 30103 + 99999) / 100000);
        WideProduct scaled = wideProduct(mantissa, kPowers.five[15 - k]);
        int cut = shift - 15 + k;
        if (bitsFrom(scaled, cut) >= kTen16) {
            ++k;
            scaled = wideProduct(mantissa, kPowers.five[15 - k]);
            ++cut;
        }
        std::uint64_t n = bitsFrom(scaled, cut);
        const int rest = belowAgainstHalf(scaled, cut);
        if (rest > 0 || (rest == 0 && (n & 1) != 0)) ++n;
        if (n == kTen16) {
            n = kTen15;
            ++k;
        }
        return SixteenDigits{n, k};
    }
    return libraryDigits(magnitude);
}

}  // namespace af
