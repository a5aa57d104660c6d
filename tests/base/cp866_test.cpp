#include "base/cp866.h"

#include <gtest/gtest.h>

namespace af {
namespace {

TEST(Cp866, RoundTripsEveryByte) {
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const Cp866Text back = utf8ToCp866(cp866ToUtf8(byte));
        EXPECT_EQ(back.bytes, byte) << "byte " << b;
        EXPECT_TRUE(back.exact) << "byte " << b;
    }
}

TEST(Cp866, KnownCharacters) {
    struct Case {
        const char* utf8;
        const char* cp866;
        bool exact;
    };
    const Case cases[] = {
        {"Ваши техи", "\x82\xA0\xE8\xA8 \xE2\xA5\xE5\xA8", true},
        {"ё", "\xF1", true},
        {"Ё", "\xF0", true},
        {"№", "\xFC", true},
        {"═", "\xCD", true},
        {"abc", "abc", true},
        {"", "", true},
        {"€x", "x", false},                 // the code page has no euro sign: dropped
        {"résumé", "rsum", false},          // nor é
        {"Ѐ¡x", "x", false},                // nor these beside letters it has
        {"\u0510\u2450x", "x", false},      // nor those of А's and ═'s low byte
        {"\xFFy", "y", false},              // malformed UTF-8: dropped
        {"\xE0\x80\xAFz", "z", false},      // an overlong "/" is no character: dropped
        {"\xC0\x80z", "z", false},          // nor is an overlong NUL
        {"z\xD0", "z", false},              // a character cut short by the end
        {"\xD0z\xD0\xB6", "z\xA6", false},  // ... or by the byte after it
    };
    for (const Case& c : cases) {
        const Cp866Text got = utf8ToCp866(c.utf8);
        EXPECT_EQ(got.bytes, c.cp866) << c.utf8;
        EXPECT_EQ(got.exact, c.exact) << c.utf8;
    }
}

}  // namespace
}  // namespace af
