#include "base/utf8.h"

#include <cstring>

namespace af {
namespace {

// The first byte of a sequence: its value bits, the smallest value the
// sequence may carry and the continuation bytes that follow.
struct Lead {
    std::uint8_t from, to;
    std::uint8_t valueBits;
    char32_t minimum;
    int missing;
};

// C0 and C1 could only start overlong forms, F5 to F7 only values beyond
// U+10FFFF: they start nothing.
constexpr Lead leads[] = {
    {0xC2, 0xDF, 0x1F, 0x80, 1},
    {0xE0, 0xEF, 0x0F, 0x800, 2},
    {0xF0, 0xF4, 0x07, 0x10000, 3},
};

bool isCharacter(char32_t value, char32_t minimum) {
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    return value >= minimum && value <= 0x10FFFF && !surrogate;
}

}  // namespace

Utf8Step decodeUtf8Byte(Utf8Decoder& decoder, std::uint8_t byte) {
    if (decoder.missing > 0) {
        if ((byte & 0xC0) != 0x80) {
            decoder = {};
            return {.status = Utf8Status::cutShort};
        }
        decoder.value = (decoder.value << 6) | (byte & 0x3Fu);
        if (--decoder.missing > 0) return {.status = Utf8Status::pending};
        const Utf8Decoder done = decoder;
        decoder = {};
        // An overlong form, a surrogate or a value beyond U+10FFFF is read to
        // its end and dropped whole.
        if (!isCharacter(done.value, done.minimum)) return {.status = Utf8Status::invalid};
        return {.status = Utf8Status::character, .character = done.value};
    }
    if (byte < 0x80) return {.status = Utf8Status::character, .character = byte};
    for (const Lead& lead : leads) {
        if (byte < lead.from || byte > lead.to) continue;
        decoder = {.value = static_cast<char32_t>(byte & lead.valueBits),
                   .minimum = lead.minimum,
                   .missing = lead.missing};
        return {.status = Utf8Status::pending};
    }
    return {.status = Utf8Status::invalid};
}

std::size_t shortUtf8Run(std::string_view text) {
    const auto* const first = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto* const end = first + text.size();
    const auto* from = first;
    while (from < end) {
        const std::uint8_t lead = *from;
        if (lead < 0x80) {
            // Two ASCII bytes in a row, often more: eight bytes at a time.
            std::uint64_t word;
            if (end - from >= 8 && from[1] < 0x80 && (std::memcpy(&word, from, 8), true) &&
                (word & 0x8080808080808080) == 0)
                from += 8;
            else
                ++from;
        } else if (static_cast<std::uint8_t>(lead - 0xC2) <= 0xDF - 0xC2) {
            if (end - from < 2 || (from[1] & 0xC0) != 0x80) break;
            from += 2;
        } else if ((lead & 0xF0) == 0xE0) {
            if (end - from < 3) break;
            const std::uint8_t second = from[1];
            const std::uint8_t low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong form
            const std::uint8_t high = lead == 0xED ? 0x9F : 0xBF;  // no surrogate
            if (second < low || second > high || (from[2] & 0xC0) != 0x80) break;
            from += 3;
        } else {
            break;
        }
    }
    return static_cast<std::size_t>(from - first);
}

std::u32string decodeUtf8(std::string_view text) {
    std::u32string characters;
    characters.reserve(text.size());
    Utf8Decoder decoder;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const Utf8Step step = decodeUtf8Byte(decoder, static_cast<std::uint8_t>(text[pos]));
        // A byte that cut a character short is read again as a start.
        if (step.status == Utf8Status::cutShort) continue;
        ++pos;
        if (step.status == Utf8Status::character) characters += step.character;
    }
    // A character still unfinished here is cut short by the end of the text.
    return characters;
}

bool isWholeUtf8(std::string_view text) {
    Utf8Decoder decoder;
    for (const char c : text) {
        const Utf8Status status = decodeUtf8Byte(decoder, static_cast<std::uint8_t>(c)).status;
        if (status == Utf8Status::invalid || status == Utf8Status::cutShort) return false;
    }
    return decoder.missing == 0;
}

}  // namespace af
