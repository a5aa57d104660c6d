/*
 * Holds the translation between single bytes and Unicode characters to account in both directions,
 * for four Cyrillic code pages. A table of hand-picked bytes pins known values first. A walk over
 * the 256 bytes of a page then shows that the two directions undo each other and that no two bytes
 * share a character. Last, the upper halves are compared with what iconv gives, which can catch a
 * wrong entry that is consistent both ways. The tests share no state beyond the list of pages and
 * their names.
 */
#include "platform/terminal/code_pages.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <map>
#include <string>

namespace af {
namespace {

// The loops of the two later tests run over this list, so a page left out of it is checked by
// neither.
constexpr CodePage allPages[] = {CodePage::cp866, CodePage::koi8r, CodePage::iso8859_5,
                                 CodePage::cp1251};

// The names go to iconv_open as well as into failure messages, so they have to be charset names
// that iconv knows.
const char* nameOf(CodePage page) {
    switch (page) {
        case CodePage::cp866:
            return "CP866";
        case CodePage::koi8r:
            return "KOI8-R";
        case CodePage::iso8859_5:
            return "ISO-8859-5";
        case CodePage::cp1251:
            return "CP1251";
    }
    return "?";
}

TEST(CodePages, KnownBytes) {
    struct Case {
        CodePage page;
        std::uint8_t byte;
        std::optional<char32_t> character;
    };
    // The rows favour places where the pages part: Ё is 0xB3 in KOI8-R, 0xA1 in ISO 8859-5 and
    // 0xA8 in CP1251, so a mixed-up table shows.
    const Case cases[] = {
        {CodePage::koi8r, 0x41, U'A'},
        {CodePage::koi8r, 0x1B, U'\x1b'},  // the lower half is ASCII, controls too
        {CodePage::koi8r, 0x80, U'─'},
        {CodePage::koi8r, 0x9A, U'\u00A0'},
        {CodePage::koi8r, 0xA0, U'═'},
        {CodePage::koi8r, 0xA3, U'ё'},
        {CodePage::koi8r, 0xB3, U'Ё'},
        {CodePage::koi8r, 0xC1, U'а'},
        {CodePage::koi8r, 0xEB, U'К'},
        {CodePage::koi8r, 0xFF, U'Ъ'},
        {CodePage::iso8859_5, 0x80, std::nullopt},  // C1 control bytes
        {CodePage::iso8859_5, 0x9B, std::nullopt},
        {CodePage::iso8859_5, 0xA1, U'Ё'},
        {CodePage::iso8859_5, 0xB0, U'А'},
        {CodePage::iso8859_5, 0xEF, U'я'},
        {CodePage::iso8859_5, 0xF0, U'№'},
        {CodePage::cp1251, 0x98, std::nullopt},  // unassigned
        {CodePage::cp1251, 0x95, U'•'},
        {CodePage::cp1251, 0xA8, U'Ё'},
        {CodePage::cp1251, 0xB9, U'№'},
        {CodePage::cp1251, 0xC0, U'А'},
        {CodePage::cp1251, 0xFF, U'я'},
        {CodePage::cp866, 0x80, U'А'},
        {CodePage::cp866, 0xCD, U'═'},
        {CodePage::cp866, 0xFF, U'\u00A0'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(codePageCharacter(c.page, c.byte), c.character)
            << nameOf(c.page) << " byte " << int{c.byte};
        // A row without a character has nothing to turn back into a byte.
        if (c.character && c.byte >= 0x80) {
            EXPECT_EQ(codePageByte(c.page, *c.character), c.byte)
                << nameOf(c.page) << " byte " << int{c.byte};
        }
    }
}

TEST(CodePages, EveryCharacterHasOneByteAndBack) {
    for (const CodePage page : allPages) {
        std::map<char32_t, int> bytes;
        for (int b = 0; b < 256; ++b) {
            const std::optional<char32_t> c = codePageCharacter(page, static_cast<std::uint8_t>(b));
            if (!c) continue;
            // emplace reports false when the character is already there, and bytes then still
            // holds the earlier byte for the message.
            EXPECT_TRUE(bytes.emplace(*c, b).second)
                << nameOf(page) << ": bytes " << bytes[*c] << " and " << b << " are one character";
            EXPECT_EQ(codePageByte(page, *c), b) << nameOf(page) << " byte " << b;
        }
        // The guard is needed because a page may have one of these: CP1251 has € at 0x88.
        for (const char32_t lacking : {U'€', U'é', U'\u0080', U'\u009B', U'\U0001F600'}) {
            if (!bytes.contains(lacking)) {
                EXPECT_EQ(codePageByte(page, lacking), std::nullopt)
                    << nameOf(page) << " U+" << std::hex << static_cast<std::uint32_t>(lacking);
            }
        }
    }
}

// The tables against the system's own converters, where it has them.
TEST(CodePages, AgreeWithTheSystemsConverters) {
    int compared = 0;
    for (const CodePage page : allPages) {
        const iconv_t convert = iconv_open("UTF-32LE", nameOf(page));
        // iconv_open returns -1 for a charset it can't convert; that page is passed over and not
        // counted.
        if (convert == reinterpret_cast<iconv_t>(-1)) continue;
        for (int b = 0x80; b < 0x100; ++b) {
            char in = static_cast<char>(b);
            char32_t out = 0;
            char* inAt = &in;
            std::size_t inLeft = 1;
            char* outAt = reinterpret_cast<char*>(&out);
            std::size_t outLeft = sizeof out;
            // A call without buffers puts the converter back in its initial state, so a byte that
            // failed can't affect the next.
            iconv(convert, nullptr, nullptr, nullptr, nullptr);
            // Zero means an exact conversion; an error gives -1 and an inexact one a positive
            // count, and both count as no character.
            const bool converted = iconv(convert, &inAt, &inLeft, &outAt, &outLeft) == 0;
            // A C1 control byte is no character to show.
            const bool character = converted && !(out >= 0x80 && out <= 0x9F);
            const std::optional<char32_t> ours =
                codePageCharacter(page, static_cast<std::uint8_t>(b));
            EXPECT_EQ(ours.has_value(), character) << nameOf(page) << " byte " << b;
            if (ours && character) {
                EXPECT_EQ(static_cast<std::uint32_t>(*ours), static_cast<std::uint32_t>(out))
                    << nameOf(page) << " byte " << b;
            }
        }
        iconv_close(convert);
        ++compared;
    }
    if (compared == 0) GTEST_SKIP() << "the system converts none of these code pages";
}

}  // namespace
}  // namespace af
