#pragma once
// Strict UTF-8, decoded a byte at a time so that a character cut between two
// reads is completed by the next. The key decoder and the code page
// conversion share it, so typed keys and source texts take the same bytes as
// characters.
//
// No character comes of: an overlong form (C0 AF or E0 80 AF for "/"), the
// surrogates U+D800 to U+DFFF, a value beyond U+10FFFF, a continuation byte
// without its lead, a byte UTF-8 never uses (C0, C1, F5 to FF), a sequence cut
// short by a byte that is no continuation or by the end of the text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace af {

// The character being read.
struct Utf8Decoder {
    char32_t value = 0;
    char32_t minimum = 0;  // smaller values are overlong forms
    int missing = 0;       // continuation bytes still to come; 0 between characters
};

enum class Utf8Status : std::uint8_t {
    character,  // a whole character is read: Utf8Step::character
    pending,    // the byte started or continued a character
    invalid,    // no character; the byte and the ones before it are dropped
    // The byte is no continuation: the character it cut short is dropped and
    // the byte, untaken, starts what follows (feed it again, or treat it as
    // the caller's own, like an ESC).
    cutShort,
};

struct Utf8Step {
    Utf8Status status = Utf8Status::pending;
    char32_t character = 0;
};

Utf8Step decodeUtf8Byte(Utf8Decoder& decoder, std::uint8_t byte);

// The length of the start of `text` that is ASCII and whole characters of two
// or three bytes: the common text, taken without the decoder's steps.
std::size_t shortUtf8Run(std::string_view text);

// The characters of a whole text; what is no character is dropped.
std::u32string decodeUtf8(std::string_view text);

// Whether every byte of the text belongs to a whole character: nothing would
// be dropped by decodeUtf8.
bool isWholeUtf8(std::string_view text);

}  // namespace af
