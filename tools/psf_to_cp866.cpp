// Build-time tool: turns a gzip'd PSF1 or PSF2 console font of 8x16 glyphs
// into the program's code page 866 glyph table, a C++ initialiser of
// std::array<std::array<std::uint8_t, 16>, 256> (one byte a pixel row, the
// leftmost pixel in the top bit).
//
//   psf_to_cp866 FONT.psf.gz OUTPUT.inc
//
// Each code page 866 byte takes the glyph that the font's Unicode table gives
// for the byte's character; the control bytes take the usual PC symbols.
// A letter, digit or sign the font lacks stops the build: a table with holes
// would show blanks where the player expects text.

#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/cp866.h"

namespace {

constexpr std::size_t glyphHeight = 16;
using Glyph = std::array<std::uint8_t, glyphHeight>;

struct Font {
    std::vector<Glyph> glyphs;
    std::map<char32_t, std::size_t> glyphOf;  // Unicode character -> glyph index
};

[[noreturn]] void fail(const std::string& message) {
    throw std::runtime_error(message);
}

std::vector<std::uint8_t> readGzip(const char* path) {
    gzFile file = gzopen(path, "rb");
    if (file == nullptr) fail(std::string("cannot open ") + path);
    std::vector<std::uint8_t> bytes;
    std::array<std::uint8_t, 65536> buffer{};
    for (;;) {
        const int n = gzread(file, buffer.data(), static_cast<unsigned>(buffer.size()));
        if (n < 0) {
            gzclose(file);
            fail(std::string("cannot read ") + path);
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + n);
    }
    gzclose(file);
    return bytes;
}

std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    if (at + 4 > b.size()) fail("font file truncated");
    return std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 | std::uint32_t{b[at + 2]} << 16 |
           std::uint32_t{b[at + 3]} << 24;
}

std::vector<Glyph> readGlyphs(const std::vector<std::uint8_t>& b, std::size_t at, std::size_t count,
                              std::size_t bytesPerGlyph) {
    if (bytesPerGlyph != glyphHeight) fail("the font is not 8x16");
    if (at + count * bytesPerGlyph > b.size()) fail("font file truncated");
    std::vector<Glyph> glyphs(count);
    for (std::size_t g = 0; g < count; ++g)
        for (std::size_t row = 0; row < glyphHeight; ++row)
            glyphs[g][row] = b[at + g * bytesPerGlyph + row];
    return glyphs;
}

// Only single characters count; sequences (a letter with a combining mark)
// are skipped.
Font readPsf1(const std::vector<std::uint8_t>& b) {
    if (b.size() < 4) fail("font file truncated");
    const std::uint8_t mode = b[2];
    const std::size_t count = (mode & 0x01) ? 512 : 256;
    Font font;
    font.glyphs = readGlyphs(b, 4, count, b[3]);
    if ((mode & 0x02) == 0) fail("the font has no Unicode table");
    std::size_t at = 4 + count * glyphHeight;
    for (std::size_t g = 0; g < count; ++g) {
        bool inSequence = false;
        for (;;) {
            if (at + 2 > b.size()) fail("Unicode table truncated");
            const char32_t value = char32_t{b[at]} | char32_t{b[at + 1]} << 8;
            at += 2;
            if (value == 0xFFFF) break;
            if (value == 0xFFFE)
                inSequence = true;
            else if (!inSequence)
                font.glyphOf.emplace(value, g);
        }
    }
    return font;
}

Font readPsf2(const std::vector<std::uint8_t>& b) {
    const std::uint32_t headerSize = le32(b, 8);
    const std::uint32_t flags = le32(b, 12);
    const std::uint32_t count = le32(b, 16);
    const std::uint32_t bytesPerGlyph = le32(b, 20);
    const std::uint32_t height = le32(b, 24);
    const std::uint32_t width = le32(b, 28);
    if (height != glyphHeight || width != 8) fail("the font is not 8x16");
    Font font;
    font.glyphs = readGlyphs(b, headerSize, count, bytesPerGlyph);
    if ((flags & 0x01) == 0) fail("the font has no Unicode table");
    std::size_t at = std::size_t{headerSize} + std::size_t{count} * bytesPerGlyph;
    for (std::size_t g = 0; g < count; ++g) {
        bool inSequence = false;
        for (;;) {
            if (at >= b.size()) fail("Unicode table truncated");
            const std::uint8_t lead = b[at];
            if (lead == 0xFF) {
                ++at;
                break;
            }
            if (lead == 0xFE) {
                ++at;
                inSequence = true;
                continue;
            }
            // One UTF-8 encoded character.
            std::size_t length = lead < 0x80             ? 1
                                 : (lead & 0xE0) == 0xC0 ? 2
                                 : (lead & 0xF0) == 0xE0 ? 3
                                                         : 4;
            if (at + length > b.size()) fail("Unicode table truncated");
            char32_t value = length == 1   ? lead
                             : length == 2 ? lead & 0x1Fu
                             : length == 3 ? lead & 0x0Fu
                                           : lead & 0x07u;
            for (std::size_t i = 1; i < length; ++i) value = value << 6 | (b[at + i] & 0x3Fu);
            at += length;
            if (!inSequence) font.glyphOf.emplace(value, g);
        }
    }
    return font;
}

Font readFont(const char* path) {
    const std::vector<std::uint8_t> bytes = readGzip(path);
    if (bytes.size() >= 2 && bytes[0] == 0x36 && bytes[1] == 0x04) return readPsf1(bytes);
    if (bytes.size() >= 32 && le32(bytes, 0) == 0x864AB572) return readPsf2(bytes);
    fail(std::string(path) + " is not a PSF font");
}

// The symbols a PC shows for the control bytes 0x00-0x1F; 0x00 is blank.
constexpr std::u32string_view controlSymbols = U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
constexpr char32_t houseSymbol = U'⌂';  // 0x7F

std::array<Glyph, 256> cp866Glyphs(const Font& font) {
    std::array<Glyph, 256> table{};
    std::string missing;
    for (int byte = 0; byte < 256; ++byte) {
        const auto b = static_cast<std::uint8_t>(byte);
        const bool control = byte < 0x20 || byte == 0x7F;
        char32_t character = byte < 0x20    ? controlSymbols[b]
                             : byte == 0x7F ? houseSymbol
                                            : af::cp866ToUnicode(b);
        // The code page's last byte is a no-break space; fonts often list
        // it under the plain space only.
        if (character == 0xA0 && !font.glyphOf.contains(0xA0)) character = U' ';
        auto found = font.glyphOf.find(character);
        // Some fonts list the two pointers only under their solid forms.
        if (found == font.glyphOf.end() && (character == U'►' || character == U'◄'))
            found = font.glyphOf.find(character == U'►' ? U'▶' : U'◀');
        if (found != font.glyphOf.end()) {
            table[b] = font.glyphs[found->second];
        } else if (!control) {
            char name[32];
            std::snprintf(name, sizeof name, " 0x%02X (U+%04X)", byte,
                          static_cast<unsigned>(character));
            missing += name;
        }
        // A missing control symbol stays blank.
    }
    if (!missing.empty()) fail("the font lacks" + missing);
    return table;
}

void writeTable(const std::array<Glyph, 256>& table, const char* fontPath, const char* outputPath) {
    std::string text =
        "// Generated by psf_to_cp866 from " + std::string(fontPath) + "; do not edit.\n{{\n";
    for (int byte = 0; byte < 256; ++byte) {
        char line[160];
        int n = std::snprintf(line, sizeof line, "    {{");
        for (std::size_t row = 0; row < glyphHeight; ++row)
            n += std::snprintf(line + n, sizeof line - static_cast<std::size_t>(n), "0x%02X%s",
                               table[static_cast<std::size_t>(byte)][row],
                               row + 1 < glyphHeight ? "," : "");
        std::snprintf(line + n, sizeof line - static_cast<std::size_t>(n), "}},  // 0x%02X\n",
                      byte);
        text += line;
    }
    text += "}}\n";
    // Written whole to a side file and renamed, so a failed run never leaves a
    // half table for the build to pick up.
    const std::string temporary = std::string(outputPath) + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) fail("cannot write " + temporary);
    }
    if (std::rename(temporary.c_str(), outputPath) != 0)
        fail(std::string("cannot write ") + outputPath);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: psf_to_cp866 FONT.psf.gz OUTPUT.inc\n");
        return 2;
    }
    try {
        writeTable(cp866Glyphs(readFont(argv[1])), argv[1], argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "psf_to_cp866: %s\n", e.what());
        return 1;
    }
    return 0;
}
