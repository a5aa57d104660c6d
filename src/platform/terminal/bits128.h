#pragma once
// 128 bits as an unsigned integer of two 64-bit words, for the bit rows of
// the cell art: the operations they use (bitwise, shifts, subtraction,
// comparison), written out because a 128-bit integer is no standard C++.
// Like an integer's, a shift takes 0 to 127 places, and a 64-bit number
// converts to it and back (keeping the low word).

#include <cassert>
#include <cstdint>

namespace af {

struct Bits128 {
    std::uint64_t low = 0;
    std::uint64_t high = 0;

    constexpr Bits128() = default;
    // Implicit, as a number widening to a larger integer type is.
    constexpr Bits128(std::uint64_t lowWord) : low(lowWord) {}
    constexpr Bits128(std::uint64_t lowWord, std::uint64_t highWord)
        : low(lowWord), high(highWord) {}
    constexpr explicit operator std::uint64_t() const { return low; }

    friend constexpr bool operator==(Bits128, Bits128) = default;
    friend constexpr Bits128 operator&(Bits128 a, Bits128 b) {
        return {a.low & b.low, a.high & b.high};
    }
    friend constexpr Bits128 operator|(Bits128 a, Bits128 b) {
        return {a.low | b.low, a.high | b.high};
    }
    friend constexpr Bits128 operator~(Bits128 a) { return {~a.low, ~a.high}; }
    friend constexpr Bits128 operator-(Bits128 a, Bits128 b) {
        return {a.low - b.low, a.high - b.high - (a.low < b.low ? 1 : 0)};
    }
    friend constexpr Bits128 operator<<(Bits128 a, int n) {
        assert(n >= 0 && n < 128);
        if (n >= 64) return {0, a.low << (n - 64)};
        if (n == 0) return a;
        return {a.low << n, a.high << n | a.low >> (64 - n)};
    }
    friend constexpr Bits128 operator>>(Bits128 a, int n) {
        assert(n >= 0 && n < 128);
        if (n >= 64) return {a.high >> (n - 64), 0};
        if (n == 0) return a;
        return {a.low >> n | a.high << (64 - n), a.high >> n};
    }
    constexpr Bits128& operator&=(Bits128 b) { return *this = *this & b; }
    constexpr Bits128& operator|=(Bits128 b) { return *this = *this | b; }
};

}  // namespace af
