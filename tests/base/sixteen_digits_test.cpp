#include "base/sixteen_digits.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace af {
namespace {

std::string asLibraryText(const SixteenDigits& d) {
    const std::string digits = d.digits == 0 ? std::string(16, '0') : std::to_string(d.digits);
    if (digits.size() != 16) return "not 16 digits: " + digits;
    std::string text(1, digits[0]);
    text += '.';
    text.append(digits, 1);
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "e%c%02d", d.power < 0 ? '-' : '+',
                  d.power < 0 ? -d.power : d.power);
    return text + exponent;
}

std::string libraryText(double x) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.15e", x);
    return buffer;
}

double fromBits(std::uint64_t bits) {
    double x = 0;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

TEST(SixteenDigits, EdgeCasesAsTheLibraryWritesThem) {
    const double cases[] = {
        0.0,
        1.0,
        0.5,
        1.0 / 3.0,
        // Exact midpoints between two 16-digit roundings: ties go to even.
        1125899906842624.5,  // 2^50 + 1/2, kept at ...624
        1125899906842625.5,  // ... 625|5 goes up to ...626
        2251799813685248.5,  // 2^51 + 1/2
        2251799813685249.5,
        562949953421312.25,  // 2^49 + 1/4
        562949953421312.75,
        4503599627370495.5,  // 2^52 - 1/2
        // The 1e16 boundary and whole numbers beyond 16 digits.
        9007199254740992.0,  // 2^53
        9007199254740994.0,
        9999999999999998.0,
        1e16,
        1e16 + 2,
        12345678901234564.0,
        18446744073709549568.0,  // the largest double below 2^64
        18446744073709551616.0,  // 2^64
        99999999999999991611392.0,
        // Where the exact path stops: 2^-19 and its neighbours.
        1.9073486328125e-06,
        std::nextafter(1.9073486328125e-06, 0.0),
        std::nextafter(1.9073486328125e-06, 1.0),
        // Subnormals and the ends of the range.
        std::numeric_limits<double>::denorm_min(),
        DBL_MIN,
        std::nextafter(DBL_MIN, 0.0),
        DBL_MAX,
        DBL_EPSILON,
        // Roundings that carry into a new digit.
        0.99999999999999994,
        9.9999999999999995,
        999999999999999.94,
    };
    for (const double x : cases) EXPECT_EQ(asLibraryText(sixteenDigits(x)), libraryText(x)) << x;
}

TEST(SixteenDigits, PowersOfTenAndTheirNeighbours) {
    for (int p = -30; p <= 30; ++p) {
        const double ten = std::pow(10.0, p);
        for (const double x : {ten, std::nextafter(ten, 0.0), std::nextafter(ten, HUGE_VAL)})
            EXPECT_EQ(asLibraryText(sixteenDigits(x)), libraryText(x)) << x;
    }
}

// Random bit patterns over every exponent, and values packed where the
// program's numbers are (2^-25 to 2^70), against the C library.
TEST(SixteenDigits, RandomDoublesAsTheLibraryWritesThem) {
    std::mt19937_64 random(20261225);
    std::uniform_int_distribution<int> exponent(1023 - 25, 1023 + 70);
    int mismatches = 0;
    for (int i = 0; i < 400000 && mismatches < 10; ++i) {
        std::uint64_t bits = random() & ~(std::uint64_t{1} << 63);
        if (i % 2 == 1)
            bits = (bits & ((std::uint64_t{1} << 52) - 1)) |
                   (static_cast<std::uint64_t>(exponent(random)) << 52);
        const double x = fromBits(bits);
        if (!std::isfinite(x)) continue;
        const std::string expected = libraryText(x);
        const std::string got = asLibraryText(sixteenDigits(x));
        if (got != expected) {
            ++mismatches;
            ADD_FAILURE() << "bits " << std::hex << bits << ": " << got << " vs " << expected;
        }
    }
}

}  // namespace
}  // namespace af
