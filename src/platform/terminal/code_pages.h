#pragma once
// The 8-bit code pages with Cyrillic that a terminal may use instead of
// UTF-8: one byte a character, the lower half ASCII. Pure tables, so that
// what the terminal view writes and what typed bytes mean can be checked
// byte by byte.

#include <cstdint>
#include <optional>

namespace af {

enum class CodePage : std::uint8_t {
    cp866,      // the PC's own (base/cp866.h)
    koi8r,      // KOI8-R
    iso8859_5,  // ISO 8859-5
    cp1251,     // Windows-1251
};

// The character of a byte. Bytes below 0x80 are ASCII (control characters
// map to themselves); an upper-half byte that is no character (ISO 8859-5's
// C1 control bytes 0x80-0x9F, Windows-1251's unassigned 0x98) has none.
std::optional<char32_t> codePageCharacter(CodePage page, std::uint8_t byte);

// The byte that holds `character`, if the code page has it. Never one of the
// upper-half bytes that are no character.
std::optional<std::uint8_t> codePageByte(CodePage page, char32_t character);

}  // namespace af
