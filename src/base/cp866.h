#pragma once
// Code page 866: the program's texts are these bytes inside, one byte a
// character. Conversion to and from UTF-8 happens only where a terminal or a
// window is written or delivers typed text, and for the UTF-8 literals of the
// source.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace af {

// The Unicode character of a code page 866 byte. Bytes below 0x80 are ASCII
// (control characters map to themselves).
char32_t cp866ToUnicode(std::uint8_t byte);

// The code page 866 byte of a Unicode character, if the code page has it.
std::optional<std::uint8_t> unicodeToCp866(char32_t character);

std::string cp866ToUtf8(std::string_view cp866);
// The same appended to `out`, by table.
void appendCp866AsUtf8(std::string& out, std::string_view cp866);
// The same for the lines of a shown text: its control bytes are left out but
// TAB and LF, which stay.
void appendShownCp866AsUtf8(std::string& out, std::string_view cp866);

// UTF-8 to code page 866 by table for as long as the text is ASCII and
// whole characters of two or three bytes (shortUtf8Run) other than a
// byte-order mark: a character the code page lacks is "?". Appends to
// `cp866` and returns the bytes of `utf8` taken.
std::size_t appendShortUtf8AsCp866(std::string& cp866, std::string_view utf8);

// The same where the text is shown in UTF-8 again: for as long as it is
// ASCII and whole characters of two or three bytes that the code page has,
// their own bytes, appended to `out` with the control bytes but TAB and LF
// left out (as appendShownCp866AsUtf8 would show their code page 866 form).
// Returns the bytes of `utf8` taken.
std::size_t appendShownShortUtf8(std::string& out, std::string_view utf8);

// A UTF-8 text as code page 866 bytes, and whether that is all of it.
struct Cp866Text {
    std::string bytes;
    // False when something was dropped: a character the code page lacks, or
    // bytes that are no character. Where the text names a file, a dropped
    // character would name another file.
    bool exact = true;
};

// UTF-8 to code page 866; characters the code page lacks are dropped, and so
// are the bytes of what is no character (see base/utf8.h: overlong forms,
// surrogates, values beyond U+10FFFF, malformed or cut-short sequences).
Cp866Text utf8ToCp866(std::string_view utf8);

// A UTF-8 source literal as code page 866 bytes.
inline std::string cp866(std::string_view utf8) {
    return utf8ToCp866(utf8).bytes;
}

// Appends the UTF-8 form of one character.
void appendUtf8(std::string& out, char32_t character);

}  // namespace af
