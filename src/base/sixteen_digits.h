#pragma once
// The 16 significant decimal digits of a double, correctly rounded (to
// nearest, ties to even): the text the C library's "%.15e" gives, without
// its cost. Every number form on the screen and in the files starts from
// these digits, and a verdict screen or a result file holds hundreds.

#include <cstdint>

namespace af {

// |x| ~ d.ddddddddddddddd x 10^power, the digits as one whole number of 16
// of them (10^15 <= digits < 10^16), or 0 for zero.
struct SixteenDigits {
    std::uint64_t digits = 0;
    int power = 0;
};

// For a finite magnitude (not negative).
SixteenDigits sixteenDigits(double magnitude);

}  // namespace af
