/*
 * Checks 128-bit products held as two 64-bit words, and the two steps that rounding such a product
 * needs: the bits from a cut upwards, and how the rest compares with half a unit there.
 */
#include "base/wide_product.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace af {
namespace {

constexpr std::uint64_t kAll = ~std::uint64_t{0};

TEST(WideProduct, CarriesAcrossTheHalves) {
    struct Case {
        std::uint64_t a, b, high, low;
    };
    // The square of kAll is 2^128 - 2^65 + 1, so high is 2^64 - 2 and low 1: a carry lost between
    // the 32-bit halves would show in high.
    const Case cases[] = {
        {0, kAll, 0, 0},
        {1, kAll, 0, kAll},
        {kAll, kAll, kAll - 1, 1},                               // (2^64 - 1)^2
        {std::uint64_t{1} << 32, std::uint64_t{1} << 32, 1, 0},  // 2^64
        {0xffffffffu, 0xffffffffu, 0, 0xfffffffe00000001u},
        {0x123456789abcdef0u, 0xfedcba9876543210u, 0x121fa00ad77d7422u, 0x236d88fe5618cf00u},
    };
    for (const Case& c : cases) {
        const WideProduct p = wideProduct(c.a, c.b);
        EXPECT_EQ(p.high, c.high) << c.a << " x " << c.b;
        EXPECT_EQ(p.low, c.low) << c.a << " x " << c.b;
    }
}

TEST(WideProduct, BitsAboveACutAndTheRestAgainstAHalf) {
    const std::uint64_t bit5 = std::uint64_t{1} << 5;
    const std::uint64_t bit4 = std::uint64_t{1} << 4;
    const WideProduct p{std::uint64_t{1} << 6, bit5 | bit4};  // 2^70 + 2^5 + 2^4
    const WideProduct q{std::uint64_t{1} << 6, 0};            // 2^70
    // The 48 below the cut is dropped and 2^70 becomes 2^60; a cut under 7 would leave more than
    // 64 bits.
    EXPECT_EQ(bitsFrom(p, 10), std::uint64_t{1} << 60);
    EXPECT_EQ(bitsFrom(p, 64), 64u);
    EXPECT_EQ(bitsFrom(p, 70), 1u);
    struct Case {
        WideProduct value;
        int cut;
        int against;
    };
    // From cut 65 up the half lies in the high word, so at 71 only the low word tells p from the
    // exact tie q.
    const Case cases[] = {
        {p, 4, -1},   // 0 below 2^3
        {p, 5, 0},    // 2^4, the half of 2^5
        {p, 6, 1},    // 2^5 + 2^4 over 2^5
        {p, 65, -1},  // 48 below 2^64
        {p, 71, 1},   // 2^70 + 48 over 2^70
        {q, 71, 0},   // 2^70, the half of 2^71
        {q, 70, -1},  // nothing below 2^70
    };
    for (const Case& c : cases)
        EXPECT_EQ(belowAgainstHalf(c.value, c.cut), c.against) << "cut " << c.cut;
}

}  // namespace
}  // namespace af
