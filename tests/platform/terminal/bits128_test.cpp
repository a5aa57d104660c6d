/*
 * Checks shifts, subtraction, masking and conversion of a 128-bit value held as two 64-bit words,
 * low word first. Each table row computes its result as the table is built, and a loop then
 * compares it word by word with the expected pair.
 */
#include "platform/terminal/bits128.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace af {
namespace {

constexpr std::uint64_t top = std::uint64_t{1} << 63;
constexpr std::uint64_t all = ~std::uint64_t{0};

// What crosses between the two words: the carry of a shift, the borrow of a
// subtraction, and the shifts of 0, 64 and 127 places at their edges.
TEST(Bits128, CarriesAndBorrowsCrossTheWords) {
    struct Case {
        const char* name;
        Bits128 got;
        Bits128 expected;
    };
    // The edge counts matter because C++ leaves a 64-bit shift by 64 undefined, which a carry
    // taken as low >> (64 - n) would hit at n = 0. In 3 << 63, bit 0 lands on bit 63 and bit 1 on
    // bit 64, giving {top, 1}.
    const Case cases[] = {
        {"left by 1 carries the low word's top bit", Bits128{top | 1} << 1, {2, 1}},
        {"left by 0", Bits128{5, 7} << 0, {5, 7}},
        {"left by 63", Bits128{3} << 63, {top, 1}},
        {"left by 64 moves the low word up", Bits128{5, 7} << 64, {0, 5}},
        {"left by 127", Bits128{1} << 127, {0, top}},
        {"right by 1 carries the high word's low bit", Bits128{0, 3} >> 1, {top, 1}},
        {"right by 0", Bits128{5, 7} >> 0, {5, 7}},
        {"right by 64 moves the high word down", Bits128{5, 7} >> 64, {7, 0}},
        {"right by 127", Bits128{0, top} >> 127, {1, 0}},
        {"minus borrows from the high word", Bits128{0, 1} - 1, {all, 0}},
        {"minus within the low word", Bits128{5, 1} - 1, {4, 1}},
        {"0 minus 1 is all bits", Bits128{} - 1, {all, all}},
        {"the lowest bit in the high word cleared", Bits128{0, 12} & (Bits128{0, 12} - 1), {0, 8}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got.low, c.expected.low) << c.name;
        EXPECT_EQ(c.got.high, c.expected.high) << c.name;
    }
    EXPECT_NE(Bits128(0, 1), 0) << "a bit in the high word alone is not 0";
    EXPECT_EQ(static_cast<std::uint64_t>(Bits128(9, 1)), 9u) << "to 64 bits keeps the low word";
}

}  // namespace
}  // namespace af
