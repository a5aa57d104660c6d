#pragma once
// The exact 128-bit product of two 64-bit whole numbers, in standard C++:
// the four products of their 32-bit halves. Enough for the rounding of a
// double's decimal digits, which needs the product, its bits above a cut and
// whether what lies below the cut is under, at or over a half.

#include <cstdint>

namespace af {

struct WideProduct {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
};

inline WideProduct wideProduct(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t aLow = a & 0xffffffffu;
    const std::uint64_t aHigh = a >> 32;
    const std::uint64_t bLow = b & 0xffffffffu;
    const std::uint64_t bHigh = b >> 32;
    const std::uint64_t lowLow = aLow * bLow;
    const std::uint64_t lowHigh = aLow * bHigh;
    const std::uint64_t highLow = aHigh * bLow;
    const std::uint64_t middle = (lowLow >> 32) + (lowHigh & 0xffffffffu) + (highLow & 0xffffffffu);
    return WideProduct{aHigh * bHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32),
                       (middle << 32) | (lowLow & 0xffffffffu)};
}

// p >> cut for 0 < cut < 128, cut to its low 64 bits.
inline std::uint64_t bitsFrom(const WideProduct& p, int cut) {
    if (cut >= 64) return p.high >> (cut - 64);
    return (p.low >> cut) | (p.high << (64 - cut));
}

// How the bits of p below cut (0 < cut < 128) compare with half of 2^cut:
// -1 under, 0 at, 1 over.
inline int belowAgainstHalf(const WideProduct& p, int cut) {
    const int top = cut - 1;  // the half's bit
    const std::uint64_t topBit = top >= 64 ? (p.high >> (top - 64)) & 1 : (p.low >> top) & 1;
    bool rest = false;  // any bit below the half's
    if (top >= 64) {
        rest = p.low != 0 || (p.high & ((std::uint64_t{1} << (top - 64)) - 1)) != 0;
    } else {
        rest = (p.low & ((std::uint64_t{1} << top) - 1)) != 0;
    }
    if (topBit == 0) return -1;
    return rest ? 1 : 0;
}

}  // namespace af
