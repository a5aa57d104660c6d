// UTF-8 and code page 866: every code page 866 text goes to UTF-8 and back
// unchanged; UTF-8 is read as the Unicode table of well-formed sequences has
// it (nothing else is a character), and a text goes to code page 866 with
// exactly the characters the code page holds.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "base/cp866.h"
#include "base/utf8.h"
#include "fuzz_support.h"

namespace {

using namespace af;

// The characters of the well-formed sequences of the Unicode standard's
// table of them; every other byte is dropped on its own.
std::u32string wellFormed(std::string_view text) {
    std::u32string out;
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const auto within = [&](std::size_t i, int low, int high) {
        return i < text.size() && byte(i) >= low && byte(i) <= high;
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const std::uint8_t b = byte(i);
        int length = 0;
        int low = 0x80;
        int high = 0xBF;
        if (b <= 0x7F) {
            length = 1;
        } else if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            if (b == 0xE0) low = 0xA0;
            if (b == 0xED) high = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            if (b == 0xF0) low = 0x90;
            if (b == 0xF4) high = 0x8F;
        }
        bool whole = length > 0;
        for (int k = 1; whole && k < length; ++k)
            whole = within(i + k, k == 1 ? low : 0x80, k == 1 ? high : 0xBF);
        if (!whole) {
            ++i;
            continue;
        }
        char32_t c = length == 1 ? b : b & (0xFF >> (length + 1));
        for (int k = 1; k < length; ++k) c = (c << 6) | (byte(i + k) & 0x3F);
        out += c;
        i += static_cast<std::size_t>(length);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::asText(data, size);
    const Cp866Text back = utf8ToCp866(cp866ToUtf8(text));
    fuzz::check(back.bytes == text && back.exact, "code page 866 goes to UTF-8 and back unchanged");

    const std::u32string characters = wellFormed(text);
    fuzz::check(decodeUtf8(text) == characters, "UTF-8 read as its well-formed sequences");

    static const std::map<char32_t, char> codePage = [] {
        std::map<char32_t, char> table;
        for (int b = 0; b < 256; ++b)
            table[cp866ToUnicode(static_cast<std::uint8_t>(b))] = static_cast<char>(b);
        return table;
    }();
    std::string expected;
    for (const char32_t c : characters)
        if (const auto found = codePage.find(c); found != codePage.end()) expected += found->second;
    const Cp866Text converted = utf8ToCp866(text);
    fuzz::check(converted.bytes == expected, "UTF-8 to code page 866 keeps what it can hold");
    // Exact only when nothing was dropped: every byte in a well-formed
    // sequence and every character in the code page.
    if (converted.exact)
        fuzz::check(expected.size() == characters.size() && isWholeUtf8(text),
                    "a conversion called exact dropped nothing");
    return 0;
}
