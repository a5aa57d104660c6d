#pragma once
// The 16 significant decimal digits of a double, correctly rounded (to
// nearest, ties to even): the text the C library's "%.15e" gives, without
// its cost. Every number form on the screen and in the files starts from
// these digits, and a verdict screen or a result file holds hundreds.

namespace af {

// |x| ~ d.ddddddddddddddd x 10^power, digits[0] non-zero except for zero.
struct SixteenDigits {
    char digits[16];
    int power = 0;
};

// For a finite magnitude (not negative).
SixteenDigits sixteenDigits(double magnitude);

}  // namespace af
