#include "base/cp866.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "base/utf8.h"

namespace af {
namespace {

// 0x80 to 0xFF.
constexpr std::array<char32_t, 128> upperHalf = {
    // 0x80: А to Я
    0x0410,
    0x0411,
    0x0412,
    0x0413,
    0x0414,
    0x0415,
    0x0416,
    0x0417,
    0x0418,
    0x0419,
    0x041A,
    0x041B,
    0x041C,
    0x041D,
    0x041E,
    0x041F,
    0x0420,
    0x0421,
    0x0422,
    0x0423,
    0x0424,
    0x0425,
    0x0426,
    0x0427,
    0x0428,
    0x0429,
    0x042A,
    0x042B,
    0x042C,
    0x042D,
    0x042E,
    0x042F,
    // 0xA0: а to п
    0x0430,
    0x0431,
    0x0432,
    0x0433,
    0x0434,
    0x0435,
    0x0436,
    0x0437,
    0x0438,
    0x0439,
    0x043A,
    0x043B,
    0x043C,
    0x043D,
    0x043E,
    0x043F,
    // 0xB0: shades and box drawing
    0x2591,
    0x2592,
    0x2593,
    0x2502,
    0x2524,
    0x2561,
    0x2562,
    0x2556,
    0x2555,
    0x2563,
    0x2551,
    0x2557,
    0x255D,
    0x255C,
    0x255B,
    0x2510,
    0x2514,
    0x2534,
    0x252C,
    0x251C,
    0x2500,
    0x253C,
    0x255E,
    0x255F,
    0x255A,
    0x2554,
    0x2569,
    0x2566,
    0x2560,
    0x2550,
    0x256C,
    0x2567,
    0x2568,
    0x2564,
    0x2565,
    0x2559,
    0x2558,
    0x2552,
    0x2553,
    0x256B,
    0x256A,
    0x2518,
    0x250C,
    0x2588,
    0x2584,
    0x258C,
    0x2590,
    0x2580,
    // 0xE0: р to я
    0x0440,
    0x0441,
    0x0442,
    0x0443,
    0x0444,
    0x0445,
    0x0446,
    0x0447,
    0x0448,
    0x0449,
    0x044A,
    0x044B,
    0x044C,
    0x044D,
    0x044E,
    0x044F,
    // 0xF0
    0x0401,
    0x0451,
    0x0404,
    0x0454,
    0x0407,
    0x0457,
    0x040E,
    0x045E,
    0x00B0,
    0x2219,
    0x00B7,
    0x221A,
    0x2116,
    0x00A4,
    0x25A0,
    0x00A0,
};

// The byte of each character of the Basic Multilingual Plane, which holds all
// of the upper half (0: none, since every such byte is 0x80 or more). A file
// of a gigabyte is converted a character at a time, too often for a search.
// The characters of two UTF-8 bytes (below 0x800: the Cyrillic letters, the
// Latin-1 signs) each have their byte in one table, those of three (the box
// drawing and a few signs beside it) in another from the first of them to
// the last: 3.2 KB where one table of the plane took 64 KB, paged in by
// every program that converts a key or a line.
constexpr char32_t firstOfThreeBytes = 0x800;
struct CharacterRange {
    char32_t first;
    char32_t end;
};
constexpr CharacterRange threeByteRange = [] {
    CharacterRange range{0xFFFF, firstOfThreeBytes};
    for (const char32_t c : upperHalf)
        if (c >= firstOfThreeBytes)
            range = {std::min(range.first, c), std::max(range.end, char32_t{c + 1})};
    return range;
}();

struct UpperHalfBytes {
    std::array<std::uint8_t, firstOfThreeBytes> ofTwoBytes{};
    std::array<std::uint8_t, threeByteRange.end - threeByteRange.first> ofThreeBytes{};
};

constexpr UpperHalfBytes upperHalfBytes = [] {
    UpperHalfBytes table{};
    for (std::size_t i = 0; i < upperHalf.size(); ++i) {
        const char32_t c = upperHalf[i];
        const auto byte = static_cast<std::uint8_t>(0x80 + i);
        if (c < firstOfThreeBytes)
            table.ofTwoBytes[c] = byte;
        else
            table.ofThreeBytes[c - threeByteRange.first] = byte;
    }
    return table;
}();

// The byte in the upper half, 0 for none, of a character of two UTF-8 bytes
// (0x80 to 0x7FF) or of three (0x800 to 0xFFFF).
std::uint8_t byteOfTwoBytes(char32_t character) {
    return upperHalfBytes.ofTwoBytes[character];
}
std::uint8_t byteOfThreeBytes(char32_t character) {
    // Below the range the difference wraps round past its end.
    const char32_t offset = character - threeByteRange.first;
    return offset < upperHalfBytes.ofThreeBytes.size() ? upperHalfBytes.ofThreeBytes[offset] : 0;
}

// The UTF-8 form of each byte (1 to 3 bytes, in their order, and a fourth
// to store four at once), so that a text is converted by table.
struct Utf8Form {
    std::array<char, 4> bytes;
    std::uint32_t size;
};
using Utf8Forms = std::array<Utf8Form, 256>;
constexpr Utf8Forms utf8Forms = [] {
    Utf8Forms forms{};
    for (std::size_t b = 0; b < 256; ++b) {
        const char32_t c = b < 0x80 ? static_cast<char32_t>(b) : upperHalf[b - 0x80];
        const auto byte = [](char32_t v) { return static_cast<char>(v); };
        if (c < 0x80) {
            forms[b] = {{byte(c), 0, 0, 0}, 1};
        } else if (c < 0x800) {
            forms[b] = {{byte(0xC0 | (c >> 6)), byte(0x80 | (c & 0x3F)), 0, 0}, 2};
        } else {
            forms[b] = {{byte(0xE0 | (c >> 12)), byte(0x80 | ((c >> 6) & 0x3F)),
                         byte(0x80 | (c & 0x3F)), 0},
                        3};
        }
    }
    return forms;
}();

// The same for a shown text: a control byte but TAB and LF is nothing.
constexpr Utf8Forms shownForms = [] {
    Utf8Forms forms = utf8Forms;
    for (std::size_t b = 0; b < 256; ++b)
        if ((b < 0x20 && b != '\t' && b != '\n') || b == 0x7F) forms[b].size = 0;
    return forms;
}();

constexpr std::uint64_t ones = 0x0101010101010101;
constexpr std::uint64_t highs = 0x8080808080808080;

// Whether all eight bytes are ASCII from the blank to the tilde: their own
// UTF-8 form, which a shown text keeps as well.
bool plainAscii(std::uint64_t word) {
    const std::uint64_t below = (word - ones * 0x20) & ~word & highs;
    const std::uint64_t del = word ^ (ones * 0x7F);
    return ((word & highs) | below | ((del - ones) & ~del & highs)) == 0;
}

void appendByTable(std::string& out, std::string_view cp866, const Utf8Forms& forms) {
    // At most 3 bytes a character and 4 stored for each: room for all of
    // them at once, and the string cut to what was written at the end.
    const std::size_t start = out.size();
    out.resize(start + cp866.size() * 3 + 1);
    char* to = out.data() + start;
    const char* from = cp866.data();
    const char* const end = from + cp866.size();
    const auto convert = [&](char c) {
        const Utf8Form& form = forms[static_cast<std::uint8_t>(c)];
        std::memcpy(to, form.bytes.data(), 4);
        to += form.size;
    };
    for (; end - from >= 8; from += 8) {
        std::uint64_t word;
        std::memcpy(&word, from, 8);
        if (plainAscii(word)) {
            std::memcpy(to, from, 8);
            to += 8;
        } else {
            for (int i = 0; i < 8; ++i) convert(from[i]);
        }
    }
    for (; from < end; ++from) convert(*from);
    out.resize(static_cast<std::size_t>(to - out.data()));
}

}  // namespace

char32_t cp866ToUnicode(std::uint8_t byte) {
    return byte < 0x80 ? char32_t{byte} : upperHalf[byte - 0x80];
}

std::optional<std::uint8_t> unicodeToCp866(char32_t character) {
    if (character < 0x80) return static_cast<std::uint8_t>(character);
    const std::uint8_t byte = character < firstOfThreeBytes ? byteOfTwoBytes(character)
                              : character < 0x10000         ? byteOfThreeBytes(character)
                                                            : 0;
    if (byte == 0) return std::nullopt;
    return byte;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void appendCp866AsUtf8(std::string& out, std::string_view cp866) {
    appendByTable(out, cp866, utf8Forms);
}

void appendShownCp866AsUtf8(std::string& out, std::string_view cp866) {
    appendByTable(out, cp866, shownForms);
}

std::size_t appendShortUtf8AsCp866(std::string& cp866, std::string_view utf8) {
    // A byte at most for each byte taken: room for all of them at once.
    const std::size_t start = cp866.size();
    cp866.resize(start + utf8.size());
    char* to = cp866.data() + start;
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(utf8[i]); };
    const auto put = [&](std::uint8_t shown) {
        *to++ = shown != 0 ? static_cast<char>(shown) : '?';
    };
    const std::size_t size = utf8.size();
    std::size_t n = 0;
    while (n < size) {
        const std::uint8_t lead = byte(n);
        if (lead < 0x80) {
            // After ASCII, often more ASCII: eight bytes at a time.
            std::uint64_t word = 0;
            if (size - n >= 8) std::memcpy(&word, utf8.data() + n, 8);
            if (size - n >= 8 && (word & highs) == 0) {
                std::memcpy(to, &word, 8);
                to += 8;
                n += 8;
            } else {
                *to++ = static_cast<char>(lead);
                ++n;
            }
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            if (size - n < 2 || (byte(n + 1) & 0xC0) != 0x80) break;
            put(byteOfTwoBytes((char32_t{lead} & 0x1F) << 6 | (byte(n + 1) & 0x3F)));
            n += 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            if (size - n < 3) break;
            const std::uint8_t second = byte(n + 1);
            const std::uint8_t low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong form
            const std::uint8_t high = lead == 0xED ? 0x9F : 0xBF;  // no surrogate
            if (second < low || second > high || (byte(n + 2) & 0xC0) != 0x80) break;
            const char32_t c = (char32_t{lead} & 0x0F) << 12 | (char32_t{second} & 0x3F) << 6 |
                               (byte(n + 2) & 0x3F);
            if (c == 0xFEFF) break;
            put(byteOfThreeBytes(c));
            n += 3;
        } else {
            break;
        }
    }
    cp866.resize(static_cast<std::size_t>(to - cp866.data()));
    return n;
}

std::size_t appendShownShortUtf8(std::string& out, std::string_view utf8) {
    // No more bytes than are taken: room for all of them at once.
    const std::size_t start = out.size();
    out.resize(start + utf8.size());
    char* to = out.data() + start;
    const auto* const first = reinterpret_cast<const std::uint8_t*>(utf8.data());
    const auto* const end = first + utf8.size();
    const auto* from = first;
    while (from < end) {
        const std::uint8_t lead = *from;
        if (lead < 0x80) {
            // Two ASCII bytes in a row, often more: eight bytes at a time.
            std::uint64_t word;
            if (end - from >= 8 && from[1] < 0x80 &&
                (std::memcpy(&word, from, 8), plainAscii(word))) {
                std::memcpy(to, from, 8);
                to += 8;
                from += 8;
                continue;
            }
            *to = static_cast<char>(lead);
            to += shownForms[lead].size;
            ++from;
        } else if (static_cast<std::uint8_t>(lead - 0xC2) <= 0xDF - 0xC2) {
            if (end - from < 2 || (from[1] & 0xC0) != 0x80) break;
            if (byteOfTwoBytes((char32_t{lead} & 0x1F) << 6 | (from[1] & 0x3F)) == 0) break;
            std::memcpy(to, from, 2);
            to += 2;
            from += 2;
        } else if ((lead & 0xF0) == 0xE0) {
            if (end - from < 3) break;
            const std::uint8_t second = from[1];
            const std::uint8_t low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong form
            const std::uint8_t high = lead == 0xED ? 0x9F : 0xBF;  // no surrogate
            if (second < low || second > high || (from[2] & 0xC0) != 0x80) break;
            const char32_t c =
                (char32_t{lead} & 0x0F) << 12 | (char32_t{second} & 0x3F) << 6 | (from[2] & 0x3F);
            if (byteOfThreeBytes(c) == 0) break;
            std::memcpy(to, from, 3);
            to += 3;
            from += 3;
        } else {
            break;
        }
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
    return static_cast<std::size_t>(from - first);
}

std::string cp866ToUtf8(std::string_view cp866) {
    std::string out;
    appendCp866AsUtf8(out, cp866);
    return out;
}

Cp866Text utf8ToCp866(std::string_view utf8) {
    Cp866Text out{.bytes = {}, .exact = isWholeUtf8(utf8)};
    out.bytes.reserve(utf8.size());
    for (const char32_t c : decodeUtf8(utf8)) {
        if (auto byte = unicodeToCp866(c))
            out.bytes += static_cast<char>(*byte);
        else
            out.exact = false;
    }
    return out;
}

}  // namespace af
