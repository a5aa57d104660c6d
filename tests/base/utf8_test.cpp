/*
 * Byte strings are decoded to code points, whole with decodeUtf8 and a byte at a time with
 * decodeUtf8Byte. The first test expects malformed bytes to vanish without a replacement character
 * while their well-formed neighbours survive. The second keeps one Utf8Decoder across its calls,
 * because the partly read character lives there.
 */
#include "base/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace af {
namespace {

TEST(Utf8, DecodesOnlyWellFormedCharacters) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string characters;
    };
    // The accepted rows sit on the edges of each length and the refused ones just beyond: E0 A0 80
    // is U+0800, while E0 9F BF would spell U+07FF in three bytes. A character cut short costs its
    // own bytes alone, so C3 C3 A9 loses the first C3 and still gives U+00E9.
    const Case cases[] = {
        {"empty", "", U""},
        {"ASCII", "a/", U"a/"},
        {"U+007F, the last one-byte character", "\x7F", U"\x7F"},
        {"U+0080, the first two-byte character", "\xC2\x80", U"\x80"},
        {"U+07FF, the last two-byte character", "\xDF\xBF", U"\x7FF"},
        {"U+0800, the first three-byte character", "\xE0\xA0\x80", U"\x800"},
        {"U+D7FF, below the surrogates", "\xED\x9F\xBF", U"\xD7FF"},
        {"U+E000, above the surrogates", "\xEE\x80\x80", U"\xE000"},
        {"U+FFFF, the last three-byte character", "\xEF\xBF\xBF", U"\xFFFF"},
        {"U+10000, the first four-byte character", "\xF0\x90\x80\x80", U"\x10000"},
        {"U+10FFFF, the last character", "\xF4\x8F\xBF\xBF", U"\x10FFFF"},
        {"Cyrillic between ASCII", "x\xD0\x81\xD0\xB6y", U"x\x401\x436y"},

        {"overlong two-byte /", "\xC0\xAF", U""},
        {"overlong two-byte U+007F", "\xC1\xBF", U""},
        {"overlong three-byte /", "\xE0\x80\xAF", U""},
        {"overlong three-byte U+07FF", "\xE0\x9F\xBF", U""},
        {"overlong four-byte /", "\xF0\x80\x80\xAF", U""},
        {"overlong four-byte U+FFFF", "\xF0\x8F\xBF\xBF", U""},
        {"surrogate U+D800", "\xED\xA0\x80", U""},
        {"surrogate U+DFFF", "\xED\xBF\xBF", U""},
        {"U+110000", "\xF4\x90\x80\x80", U""},
        {"lead F5", "\xF5\x80\x80\x80", U""},
        {"lead F7, the largest four-byte value", "\xF7\xBF\xBF\xBF", U""},
        {"bytes UTF-8 never uses", "\xF8\xFE\xFF", U""},
        {"lone continuation byte", "\x80", U""},

        {"two-byte cut short by the end", "\xD0", U""},
        {"three-byte cut short by the end", "\xE2\x82", U""},
        {"four-byte cut short by the end", "a\xF0\x9F\x98", U"a"},
        {"cut short by ASCII, which stays",
         "\xE2\x82"
         "A",
         U"A"},
        {"cut short by a new lead, which starts its own", "\xC3\xC3\xA9", U"\xE9"},
        {"what follows a dropped overlong form stays", "\xC0\xAFx", U"x"},
        {"what follows a dropped surrogate stays", "x\xED\xA0\x80y", U"xy"},
        {"continuation bytes beyond a whole character", "\xC3\xA9\x80\x80z", U"\xE9z"},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeUtf8(c.bytes), c.characters) << c.name;
}

// The key decoder feeds bytes as a terminal delivers them, so a character may
// arrive a byte at a time.
TEST(Utf8, ACharacterIsCompletedAcrossFeeds) {
    const std::string bytes = "\xF0\x9F\x98\x80";
    Utf8Decoder decoder;
    // The loop stops before the last byte; the three bytes ahead of it must report pending, as
    // none of them completes the character.
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
        EXPECT_EQ(decodeUtf8Byte(decoder, static_cast<std::uint8_t>(bytes[i])).status,
                  Utf8Status::pending)
            << "byte " << i;
    const Utf8Step last = decodeUtf8Byte(decoder, static_cast<std::uint8_t>(bytes.back()));
    EXPECT_EQ(last.status, Utf8Status::character);
    // The four bytes carry the bits 000, 011111, 011000 and 000000, which join to 0x1F600.
    EXPECT_EQ(last.character, U'\x1F600');
}

}  // namespace
}  // namespace af
