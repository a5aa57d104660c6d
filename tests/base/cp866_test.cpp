#include "base/cp866.h"

#include <gtest/gtest.h>

namespace af {
namespace {

TEST(Cp866, RoundTripsEveryByte) {
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        EXPECT_EQ(utf8ToCp866(cp866ToUtf8(byte)), byte) << "byte " << b;
    }
}

TEST(Cp866, KnownCharacters) {
    struct Case {
        const char* utf8;
        const char* cp866;
    };
    const Case cases[] = {
        {"Ваши техи", "\x82\xA0\xE8\xA8 \xE2\xA5\xE5\xA8"},
        {"ё", "\xF1"},
        {"Ё", "\xF0"},
        {"№", "\xFC"},
        {"═", "\xCD"},
        {"abc", "abc"},
        {"€x", "x"},             // the code page has no euro sign: dropped
        {"\xFFy", "y"},          // malformed UTF-8: dropped
        {"\xE0\x80\xAFz", "z"},  // an overlong "/" is no character: dropped
    };
    for (const Case& c : cases) EXPECT_EQ(utf8ToCp866(c.utf8), c.cp866) << c.utf8;
}

}  // namespace
}  // namespace af
